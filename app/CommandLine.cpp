// Parsing the command line and running the commands that need no window.
#include "app/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstring>
#include <optional>

#include "cases/FileAccess.h"

namespace cli {

namespace {

bool g_closedStream[3] = {false, false, false};

Command Misuse(const std::string& problem)
{
    Command c;
    c.kind = Command::Kind::Misuse;
    c.problem = problem;
    return c;
}

}  // namespace

std::vector<std::string> WithoutToolkitOptions(const std::vector<std::string>& args)
{
    // The toolkit's documented options (with one dash or two), with a value and without.
    static const char* const withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                            "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                            "display", "geometry", "style", "stylesheet", "name", "title",
                                            "visual"};
    static const char* const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        if (name.rfind("--", 0) == 0)
            name.erase(0, 1);
        bool toolkit = false;
        if (name.size() > 1 && name[0] == '-') {
            const std::string bare = name.substr(1, name.find('=') - 1);
            for (const char* option : withValue)
                if (bare == option) {
                    toolkit = true;
                    if (name.find('=') == std::string::npos)
                        ++i;  // its value
                }
            for (const char* option : flags)
                toolkit = toolkit || bare == option;
        }
        if (!toolkit)
            rest.push_back(args[i]);
    }
    return rest;
}

bool IsHeadless(const std::vector<std::string>& args)
{
    return Parse(WithoutToolkitOptions(args)).kind != Command::Kind::Window;
}

Command Parse(const std::vector<std::string>& args)
{
    bool batch = false, help = false, version = false, batchTemplate = false, outputGiven = false, chinese = false;
    std::string output;
    std::optional<std::string> sheets;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--batch") {
            batch = true;
        } else if (arg == "--batch-template") {
            batchTemplate = true;
        } else if (arg == "--chinese") {
            chinese = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--output" || arg == "-o" || arg.rfind("--output=", 0) == 0) {
            if (outputGiven)
                return Misuse("--output 只能给出一次");
            outputGiven = true;
            if (arg.rfind("--output=", 0) == 0) {
                output = arg.substr(std::strlen("--output="));
            } else if (i + 1 < args.size()) {
                output = args[++i];
            } else {
                return Misuse(arg + " 后面缺少输出文件名");
            }
            if (output.empty())
                return Misuse("输出文件名为空");
        } else if (arg == "--sheets" || arg.rfind("--sheets=", 0) == 0) {
            if (sheets)
                return Misuse("--sheets 只能给出一次");
            if (arg != "--sheets")
                sheets = arg.substr(std::strlen("--sheets="));
            else if (i + 1 < args.size())
                sheets = args[++i];
            else
                return Misuse("--sheets 后面缺少 PDF 文件名");
            if (sheets->empty())
                return Misuse("PDF 文件名为空");
        } else {
            return Misuse("未知的选项“" + arg + "”");
        }
    }

    Command c;
    if (help) {
        c.kind = Command::Kind::Help;
    } else if (version) {
        c.kind = Command::Kind::Version;
    } else if (batchTemplate) {
        if (batch || outputGiven || sheets || !positional.empty())
            return Misuse("--batch-template 不与其他参数一起使用");
        c.kind = Command::Kind::BatchTemplate;
        c.chineseHeader = chinese;
    } else if (chinese) {
        return Misuse("--chinese 只用于 --batch-template");
    } else if (batch) {
        if (positional.empty())
            return Misuse("--batch 后面缺少输入文件（CSV 表格或 .svcase 算例文件）");
        c.kind = Command::Kind::Batch;
        c.batch.inputs = positional;
        c.batch.output = output;
        if (sheets) {
            // "-" puts the PDF on standard output, so the table needs a file of its own. Whether
            // the PDF is an input or the table by another name is checked by the batch.
            if (cases::IsStandardStream(*sheets) && (!outputGiven || cases::IsStandardStream(output)))
                return Misuse("--sheets - 把 PDF 写到标准输出，结果表格也写到标准输出；请用 -o 把结果表格写到文件");
            c.sheets = *sheets;
        }
    } else {
        if (outputGiven)
            return Misuse("--output 只用于 --batch");
        if (sheets)
            return Misuse("--sheets 只用于 --batch");
        if (positional.size() > 1)
            return Misuse("窗口一次只能打开一个算例文件");
        c.kind = Command::Kind::Window;
        if (!positional.empty())
            c.caseFile = positional.front();
    }
    return c;
}

void FillClosedStandardStreams()
{
    for (int fd = 0; fd < 3; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            g_closedStream[fd] = true;
            // The lowest free descriptor: this one, which no file opened later may now take.
            const int filler = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            static_cast<void>(filler);
        }
}

bool NeedsFonts(const Command& command) { return command.kind == Command::Kind::Batch && !command.sheets.empty(); }

std::string VersionLine() { return std::string("safety-valve-calc ") + SVC_VERSION + "\n"; }

std::string Usage()
{
    return "用法：safety-valve-calc [算例文件.svcase]\n"
           "      safety-valve-calc --batch 输入文件… [--output 结果.csv] [--sheets 计算书.pdf]\n"
           "      safety-valve-calc --batch-template [--chinese]\n"
           "      safety-valve-calc --help | --version\n"
           "\n"
           "不带参数时打开计算窗口；给出一个算例文件时打开窗口并载入该算例。\n"
           "\n"
           "  --batch 输入文件…     不打开窗口，逐个计算输入中的算例：CSV 表格（每行一个算例，\n"
           "                        第一行为列名）或 .svcase 算例文件（每个文件一行）；\n"
           "                        结果为 CSV 表格，写到标准输出；输入文件为 - 时读标准输入\n"
           "  -o, --output 文件     结果写入该文件（全部写完才出现；输入有误时不产生文件；\n"
           "                        不能是输入文件之一；- 为标准输出）\n"
           "      --sheets 文件     另把全部计算书写入该 PDF：汇总表（每行的位号、介质、W、A、d、\n"
           "                        状态、计算书的页码、错误或警告，及签署栏）后按输入顺序附每个\n"
           "                        算完的行的计算书；不需要显示器；\n"
           "                        - 为标准输出（此时须用 -o 指定结果文件）\n"
           "      --batch-template  输出表头和一行示例，作为批量计算表格的起点\n"
           "      --chinese         （与 --batch-template 一起）表头用窗口中的中文标签\n"
           "  -h, --help            显示本帮助\n"
           "      --version         显示版本\n"
           "\n"
           "退出状态：0 完成（个别行的计算错误写在 error 列）；1 输入文件有误；2 命令行用法错误\n"
           "（包括输出文件就是输入文件，或两个输出是同一个文件）；3 无法写入结果或 PDF。\n";
}

int RunHeadless(const Command& command, const SheetsWriter& sheetsWriter)
{
    switch (command.kind) {
    case Command::Kind::Help:
        std::fputs(Usage().c_str(), stdout);
        return 0;
    case Command::Kind::Version:
        std::fputs(VersionLine().c_str(), stdout);
        return 0;
    case Command::Kind::BatchTemplate:
        std::fputs(cases::BatchTemplate(command.chineseHeader).c_str(), stdout);
        return 0;
    case Command::Kind::Batch: {
        if (!command.sheets.empty() && !sheetsWriter) {
            std::fputs("safety-valve-calc: --sheets：这个版本（node 中的 WebAssembly）不能排版和写出计算书 PDF，"
                       "没有计算任何一行；请在桌面版中运行同一命令，或去掉 --sheets 只算结果表格\n",
                       stderr);
            return kNotInThisBuild;
        }
        if (cases::IsStandardStream(command.sheets) && cases::IsTerminal(STDOUT_FILENO)) {
            std::fprintf(stderr, "safety-valve-calc: --sheets - 把 PDF 写到标准输出，而标准输出是终端；"
                                 "请重定向到文件或管道（> 计算书.pdf），或给出 PDF 文件名\n");
            return kMisuse;
        }
        bool fromInput = false;
        for (const std::string& input : command.batch.inputs)
            fromInput = fromInput || cases::IsStandardStream(input);
        if (g_closedStream[0] && fromInput) {
            std::fputs("safety-valve-calc: <标准输入>: 无法读取（标准输入已关闭；请用“< 文件”或管道给出表格）\n", stderr);
            return cases::kBatchInputError;
        }
        const bool toOutput = command.batch.output.empty() || cases::IsStandardStream(command.batch.output)
            || cases::IsStandardStream(command.sheets);
        if (g_closedStream[1] && toOutput) {
            std::fputs("safety-valve-calc: <标准输出>: 无法写入（标准输出已关闭；请用 -o 给出结果文件，或把标准输出重定向到文件）\n",
                       stderr);
            return cases::kBatchOutputError;
        }
        cases::RemoveTemporariesOnSignals();
        cases::BatchOptions options = command.batch;
        options.progress = cases::IsTerminal(STDERR_FILENO);
        std::unique_ptr<cases::BatchRowSink> sheets;
        if (!command.sheets.empty()) {
            sheets = sheetsWriter(command.sheets, options.progress, stderr);
            options.rowSink = sheets.get();
        }
        return cases::RunBatch(options, stdout, stderr);
    }
    case Command::Kind::Misuse:
    case Command::Kind::Window:
        break;
    }
    std::fprintf(stderr, "safety-valve-calc: %s\n\n%s", command.problem.c_str(), Usage().c_str());
    return kMisuse;
}

}  // namespace cli
