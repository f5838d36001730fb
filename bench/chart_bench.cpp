// Figures of the chart evaluation:
//   chart_render  the nine chart types, each painted at 800 x 600 into an image with five series,
//                 legend, title, footnote, axis title and markers; the figure is the slowest type.
//   chart_window  the chart command from the menu to the shown chart window with its exchange
//                 bitmap written (scoring and ranking included), then closed.
//   chart_hyphenation  reading the installed German hyphenation patterns and finding the points of
//                 the nine type names: what the first chart of a run would wait for without the
//                 points kept from the runs before.
//   chart_first_after_start  a fresh ZUVDESK process, started as its main() starts it, shows the
//                 chart of a person at once: from the chart command to the chart window shown,
//                 with the hyphenation points kept by an earlier run in the settings folder.
//   chart_first_after_start_nothing_kept  the same with no points kept (the first run of an
//                 installation, or after the dictionary changed): the chart waits for the
//                 patterns, which the start reads in the background.
//   statistics_first_after_charts  a fresh ZUVDESK process shows the first statistics page of the
//                 person, from the command to the shown window, where the runs before showed
//                 charts only: the page breaks words those runs never broke.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/app_main.h"
#include "bench/sitzung.h"
#include "desk/charts/chart_fenster.h"
#include "desk/charts/frm_chart.h"
#include "desk/common/globals.h"
#include "desk/common/programm.h"
#include "desk/frame/frm_mdi.h"
#include "desk/testing/frm_pers.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/files/paths.h"
#include "platform/chart/chart.h"
#include "platform/chart/hyphenation.h"
#include "platform/forms/form.h"

namespace fs = std::filesystem;

namespace {

chart::Chart personenchart(int typ) {
    chart::Chart c;
    c.ChartType = typ;
    if (typ == chart::VtChChartType2dPie) {
        c.setChartData(std::vector<int16_t>{12, 30, 8, 22, 15, 5, 18, 25, 10});
    } else {
        std::vector<std::vector<int16_t>> d;
        for (int r = 0; r < 9; ++r)
            d.push_back({int16_t(-(r % 3) - 2), int16_t(-r), int16_t(20 - r), int16_t(5 + r), int16_t(12 + r % 4)});
        c.setChartData(d);
    }
    const char* namen[9] = {"Perfektionist", "Helfer",   "Macher", "Individualist", "Beobachter",
                            "Loyaler",       "Genießer", "Boss",   "Vermittler"};
    for (int r = 1; r <= c.DataGrid.RowCount(); ++r) c.DataGrid.setRowLabel(r, 1, namen[r - 1]);
    for (int s = 1; s <= c.Plot.SeriesCount(); ++s) {
        c.Plot.SeriesCollection(s).LegendText = typ == chart::VtChChartType2dPie ? namen[s - 1]
                                                                                 : "Antwortwert " + std::to_string(s - 1);
        c.Plot.SeriesCollection(s).SeriesMarker.Show = true;
    }
    c.ShowLegend = true;
    c.setTitleText("Anna Berg / 01.02.2026");
    c.setFootnoteText("Z.U.V. – Persönlichkeitsinventar");
    c.Plot.Axis(chart::VtChAxisIdX).AxisTitle.Text = "Typen des Enneagramms";
    return c;
}

void chart_render(benchmark::State& state) {
    const int typen[9] = {0, 1, 2, 3, 4, 5, 6, 7, 14};
    std::vector<chart::Chart> charts;
    for (int t : typen) charts.push_back(personenchart(t));
    QImage bild(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        double langsamste = 0;
        for (const chart::Chart& c : charts) {
            QElapsedTimer uhr;
            uhr.start();
            QPainter p(&bild);
            c.paint(p, QRectF(0, 0, 800, 600));
            p.end();
            langsamste = std::max(langsamste, uhr.nsecsElapsed() / 1e9);
        }
        state.SetIterationTime(langsamste);
    }
}
BENCHMARK(chart_render)->UseManualTime()->Unit(benchmark::kMillisecond);

void chart_window(benchmark::State& state) {
    bench::DeskMitPerson s;
    frmMDI& mdi = forms::Instance<frmMDI>();
    const fs::path bild = fs::path(s.dir.path().toStdString()) / "ZUVGrafik1.bmp";
    for (auto _ : state) {
        mdi.mnuGrafikauswertung.choose();
        auto* f = dynamic_cast<frmChart*>(gChartFenster.data());
        state.PauseTiming();
        if (!f || !f->isLoaded() || !fs::exists(bild)) {
            state.SkipWithError("the chart window did not open with its picture");
            break;
        }
        forms::Unload(*f);
        fs::remove(bild);
        state.ResumeTiming();
    }
}
BENCHMARK(chart_window)->Unit(benchmark::kMillisecond);

void chart_hyphenation(benchmark::State& state) {
    const QString namen[9] = {"Perfektionist", "Helfer",   "Macher", "Individualist", "Beobachter",
                              "Loyaler",       "Genießer", "Boss",   "Vermittler"};
    for (auto _ : state) {
        const chart::Hyphenation de("/usr/share/hyphen/hyph_de_DE.dic");
        if (!de.available()) {
            state.SkipWithError("no German hyphenation patterns installed");
            break;
        }
        std::size_t punkte = 0;
        for (const QString& n : namen) punkte += de.points(n).size();
        benchmark::DoNotOptimize(punkte);
    }
}
BENCHMARK(chart_hyphenation)->Unit(benchmark::kMillisecond);

constexpr const char* kKind = "--erste-seite-nach-dem-start";

// The child: ZUVDESK started in the installation folder `ordner` as main() starts it, the data
// file of the last run reopened, its first person chosen, and the chart (`was` "chart") or the
// statistics pages ("statistik") shown. Prints the milliseconds from the command to the shown
// window, and ends without waiting for anything the start left running.
int ersteSeite(const char* ordner, const std::string& was) {
    int argc = 1;
    char name[] = "zuvdesk";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    files::setProgramFolder(ordner);
    form9::wartezeit() = 1;
    ProgrammVorbereiten(kZuvdesk);
    SilbentrennungVorbereiten();
    forms::ScriptedHostGuard host;
    forms::Default<form9>().Zeit1_Timer();
    if (!gDateiOffen) return 2;
    auto p = gDatenbank->OpenRecordset("select * from persdat", db::RecordsetType::Snapshot);
    if (p->Eof()) return 3;
    PersonUebernehmen(p->Fields("PersonID").Value().toLong(), p->Fields("Vorname").Value().toString(),
                      p->Fields("Nachname").Value().toString(), p->Fields("Testdatum").Value().toString());
    const auto start = std::chrono::steady_clock::now();
    QPointer<forms::Form> f;
    if (was == "statistik") {
        forms::Instance<frmMDI>().mnuStatistik.choose();
        f = dynamic_cast<forms::Form*>(gAuswertFenster.data());
    } else {
        forms::Instance<frmMDI>().mnuGrafikauswertung.choose();
        f = dynamic_cast<frmChart*>(gChartFenster.data());
    }
    if (!f || !f->isLoaded()) return 4;
    f->grab();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f\n", ms);
    std::fflush(stdout);
    ::_exit(host->messages().empty() ? 0 : 5);
}

// An installation with a data file whose first person answered every statement, reopened by each
// start; the child runs in it.
struct NachDemStart {
    bench::DeskMitPerson s;
    std::string kept = s.pfad(kTrennstellenDatei);
    NachDemStart() {
        forms::Instance<frmMDI>().WriteIniFile();
        CloseDataFile();
        forms::resetAllWindows();
    }
    // One fresh process: the milliseconds it measured, or a negative number with `fehler` said.
    double lauf(std::string& fehler, const std::string& was = "chart") {
        const std::string befehl = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' " + kKind + " '" +
                                   s.dir.path().toStdString() + "' " + was;
        FILE* kind = ::popen(befehl.c_str(), "r");
        if (!kind) {
            fehler = "no child";
            return -1;
        }
        char zeile[128] = {};
        const bool gelesen = std::fgets(zeile, sizeof zeile, kind) != nullptr;
        const int status = ::pclose(kind);
        if (!gelesen || status != 0) {
            fehler = "the child ended with " + std::to_string(status);
            return -1;
        }
        return std::atof(zeile);
    }
};

void chart_first_after_start(benchmark::State& state, bool behalten) {
    NachDemStart n;
    std::string fehler;
    if (behalten) {
        n.lauf(fehler);  // a run before keeps the points of the words the chart hyphenates
        if (!std::filesystem::exists(n.kept)) fehler = "no hyphenation points were kept";
    }
    for (auto _ : state) {
        if (!fehler.empty()) break;
        if (!behalten) std::filesystem::remove(n.kept);
        const double ms = n.lauf(fehler);
        if (ms < 0) break;
        state.SetIterationTime(ms / 1000);
    }
    if (!fehler.empty()) state.SkipWithError(fehler.c_str());
}

void statistics_first_after_charts(benchmark::State& state) {
    NachDemStart n;
    std::string fehler;
    // The first run of the installation, and one that found the points kept.
    n.lauf(fehler);
    n.lauf(fehler);
    const std::string nachCharts = n.kept + ".nach-charts";
    if (fehler.empty() && std::filesystem::exists(n.kept)) std::filesystem::copy_file(n.kept, nachCharts);
    else if (fehler.empty()) fehler = "no hyphenation points were kept";
    for (auto _ : state) {
        if (!fehler.empty()) break;
        // Each run begins where the charts left the kept points, not where the last page did.
        std::filesystem::copy_file(nachCharts, n.kept, std::filesystem::copy_options::overwrite_existing);
        const double ms = n.lauf(fehler, "statistik");
        if (ms < 0) break;
        state.SetIterationTime(ms / 1000);
    }
    if (!fehler.empty()) state.SkipWithError(fehler.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kKind) == 0) return ersteSeite(argv[2], argv[3]);
    benchmark::RegisterBenchmark("chart_first_after_start", [](benchmark::State& s) { chart_first_after_start(s, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("chart_first_after_start_nothing_kept",
                                 [](benchmark::State& s) { chart_first_after_start(s, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::RegisterBenchmark("statistics_first_after_charts", statistics_first_after_charts)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    return bench::runWithApplication(argc, argv);
}
