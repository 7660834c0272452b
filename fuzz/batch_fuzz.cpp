// Fuzz target: the whole batch on any bytes given as standard input ("-"), so that the reading
// of tables as users have them is covered end to end: the encoding (UTF-8 or GB18030), the
// separator, Chinese captions as headers, result columns of an earlier run, every row
// calculated. The batch must end with the table (status 0), or with one problem placed in
// standard input (status 1); and a table it wrote, read again, must give the same results.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cases/Batch.h"
#include "runtime/FloatEnv.h"
#include "tests/support/MemoryStream.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "batch_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::FILE* FileWith(const std::string& bytes)
{
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        Fail("no temporary file");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

// Runs the batch on the bytes as standard input; the status, the output and the error stream.
int Run(const std::string& input, std::string& out, std::string& err)
{
    std::FILE* in = FileWith(input);
    const testing_support::MemoryStream outStream, errStream;
    if (outStream.get() == nullptr || errStream.get() == nullptr)
        Fail("no temporary file");
    cases::BatchOptions options;
    options.inputs = {"-"};
    options.standardInput = in;
    const int status = cases::RunBatch(options, outStream.get(), errStream.get());
    std::fclose(in);
    out = outStream.Text();
    err = errStream.Text();
    return status;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    rt::InitFloatingPointEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;  // rows are calculated: keep each input quick
    std::string out, err;
    const int status = Run(std::string(reinterpret_cast<const char*>(data), size), out, err);
    if (status == cases::kBatchInputError) {
        if (err.rfind("safety-valve-calc: <标准输入>", 0) != 0 || err.back() != '\n')
            Fail("an input problem not placed in standard input", err);
        return 0;
    }
    if (status != cases::kBatchDone)
        Fail("neither the table nor an input problem", err);
    // The output read again (its result columns are left aside) gives the same table.
    std::string again, againErr;
    if (Run(out, again, againErr) != cases::kBatchDone)
        Fail("the output does not read back", againErr);
    if (again != out)
        Fail("the output read back gives another table", out + "\n---\n" + again);
    return 0;
}
