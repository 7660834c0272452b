// Running the batch in a test: streams in memory, tables read back, and a folder of inputs.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "cases/Batch.h"
#include "cases/CsvTable.h"
#include "tests/support/MemoryStream.h"

namespace testing_support {

using Records = std::vector<std::vector<std::string>>;

// Goes through a temporary file because CsvReader is given a FILE*, so the bytes take the reader's
// own path from stream to cells.
inline Records ReadAll(const std::string& bytes)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // The write leaves the position at the end; without going back, the reader would start there
    // and find no records.
    std::rewind(file);
    cases::CsvReader reader(file);
    Records records;
    std::vector<std::string> cells;
    while (reader.Next(cells))
        records.push_back(cells);
    std::fclose(file);
    return records;
}

class BatchFiles : public ::testing::Test {
protected:
    std::string Write(const char* name, const std::string& bytes) const
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        // Opened without QIODevice::Text, so line ends reach the disk exactly as given, on Windows
        // too.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // QFile's destructor flushes and closes on return, so a later Run sees the whole content.
        return path.toStdString();
    }
    // Only builds the name and creates nothing, which suits an output that the batch is to write.
    std::string Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }

    // standardInput: what an input "-" reads.
    int Run(const std::vector<std::string>& inputs, const std::string& output = {}, std::FILE* standardInput = stdin)
    {
        cases::BatchOptions options;
        options.inputs = inputs;
        options.output = output;
        options.standardInput = standardInput;
        MemoryStream out, err;
        const int status = cases::RunBatch(options, out.get(), err.get());
        // Replaced on each Run, so a test running twice must check the first texts before the
        // second call.
        stdout_ = out.Text();
        stderr_ = err.Text();
        return status;
    }

    // Removed with the fixture, which GoogleTest builds anew for each test, so files don't carry
    // over.
    QTemporaryDir dir;
    std::string stdout_;
    std::string stderr_;
};

}  // namespace testing_support
