// How long a user waits for the box of a hostile file or paste: reading a case file with 60,000
// unknown keys up to its problem, and an error box quoting a 1,000,000-character text, built
// and shown (offscreen) until its first layout is done. Each should stay under 0.1 s; the
// whole text shown, as before, beside the abridged one for comparison.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>

#include "cases/CaseFile.h"
#include "form/MessageBoxes.h"

namespace {

QByteArray ManyUnknownKeys()
{
    QByteArray bytes = R"({"format": "safety-valve-case", "version": 1, "fields": {)";
    for (int i = 0; i < 60'000; ++i)
        bytes += (i > 0 ? ", " : "") + QByteArray("\"x") + QByteArray::number(100'000 + i) + "\": \"1\"";
    return bytes + "}}";
}

void BM_CaseFileWithSixtyThousandUnknownKeys(benchmark::State& state)
{
    const QByteArray bytes = ManyUnknownKeys();
    std::size_t length = 0;
    for (auto _ : state) {
        try {
            cases::ParseCase(bytes);
        } catch (const cases::CaseProblem& problem) {
            length = std::string(problem.what()).size();
        }
    }
    state.counters["message_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_CaseFileWithSixtyThousandUnknownKeys)->Unit(benchmark::kMillisecond);

QString MillionCharacterMessage()
{
    return QLatin1Char('\'') + QString(999'999, u'7') + QStringLiteral("x' is not a valid floating point value.");
}

void ShowBox(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("安全阀计算软件"), text, QMessageBox::Ok);
        box.setTextInteractionFlags(Qt::NoTextInteraction);
        box.show();
        QApplication::processEvents();
        box.hide();
    }
}

void BM_ErrorBoxAbridged(benchmark::State& state) { ShowBox(state, form::BoxText(MillionCharacterMessage())); }
BENCHMARK(BM_ErrorBoxAbridged)->Unit(benchmark::kMillisecond);

void BM_ErrorBoxWholeText(benchmark::State& state) { ShowBox(state, MillionCharacterMessage()); }
BENCHMARK(BM_ErrorBoxWholeText)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
