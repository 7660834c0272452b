// The case-file document stays true: its example file is exactly what the program writes, the
// file shown in the document is that file, and the batch output shown is what the batch gives.
#include <gtest/gtest.h>

#include <QFile>
#include <cstdio>
#include <string>

#include "cases/Batch.h"
#include "cases/CaseFile.h"

namespace {

const std::string kRoot = SVC_SOURCE_ROOT;

std::string ReadText(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

// The fenced block that follows a marker in the document.
std::string BlockAfter(const std::string& document, const std::string& marker, const std::string& fence)
{
    const std::size_t at = document.find(marker);
    if (at == std::string::npos)
        return "<no " + marker + ">";
    const std::size_t begin = document.find(fence + "\n", at) + fence.size() + 1;
    const std::size_t end = document.find("\n```", begin);
    return document.substr(begin, end - begin + 1);
}

TEST(CaseFilesDocument, TheExampleFileIsWrittenAsTheProgramWritesIt)
{
    const std::string path = kRoot + "/docs/examples/V-101.svcase";
    EXPECT_EQ(cases::CaseToJson(cases::ReadCaseFile(QString::fromStdString(path))).toStdString(), ReadText(path));
    EXPECT_EQ(BlockAfter(ReadText(kRoot + "/docs/case-files.md"), "as the program writes it", "```json"), ReadText(path));
}

TEST(CaseFilesDocument, TheBatchOutputShownIsTheBatchs)
{
    cases::BatchOptions options;
    options.inputs = {kRoot + "/docs/examples/plant.csv", kRoot + "/docs/examples/V-101.svcase"};
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(cases::RunBatch(options, out, stderr), cases::kBatchDone);
    std::rewind(out);
    std::string text;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
        text += static_cast<char>(c);
    std::fclose(out);
    EXPECT_EQ(BlockAfter(ReadText(kRoot + "/docs/case-files.md"), "<!-- output of: safety-valve-calc --batch", "```csv"),
              text);
}

}  // namespace
