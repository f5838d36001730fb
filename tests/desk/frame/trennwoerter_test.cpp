// The hyphenation points of every word ZUVDESK may break in its charts and statistics pages are
// kept whenever the patterns are read, so that a later run never waits for the patterns for a word
// of its own: not for a type designation of a scheme chosen later, nor for a label drawn narrower.

#include "frame_fixture.h"

#include <QImage>
#include <QRegularExpression>

#include <set>

#include "desk/common/programm.h"
#include "platform/chart/hyphenation.h"
#include "platform/chart/label_layout.h"
#include "support/programm_prozess.h"

using namespace frame_test;

namespace {

class Silbentrennung : public FrameTest {
protected:
    // The designations of the nine types in every naming scheme, as the program takes them for
    // its pages and charts when that scheme is chosen.
    static std::vector<std::vector<QString>> alleSchemata() {
        std::vector<std::vector<QString>> schemata;
        for (int schema = 1; schema <= 7; ++schema) {
            gTypbenennung = int16_t(schema);
            forms::Instance<Form4>().TypbezeichnungZuweisen();
            std::vector<QString> namen;
            for (int t = 1; t <= 9; ++t) namen.push_back(QString::fromStdString(gTypbezeichnung[t]));
            schemata.push_back(namen);
        }
        return schemata;
    }
    // The words of a text as the statistics pages break it: between blanks and line ends.
    static std::vector<QString> woerter(const std::string& text) {
        const QStringList teile = QString::fromStdString(text).split(QRegularExpression("[ \r\n]+"), Qt::SkipEmptyParts);
        return {teile.begin(), teile.end()};
    }
    // Words that a dictionary could break at all: four letters in a row.
    static bool brechbar(const QString& w) {
        int lauf = 0;
        for (const QChar c : w)
            if ((lauf = c.isLetter() ? lauf + 1 : 0) >= 4) return true;
        return false;
    }
};

// A run that read the patterns (for a word typed by the person) keeps the points of the words the
// program handed over at its start; a later start answers every word of the type designations of
// all schemes and of the statistics pages' heads without the patterns, and labels broken with the
// kept points are those the patterns give, at every width.
TEST_F(Silbentrennung, ALaterRunAnswersEveryWordOfTheDesignationsAndStatisticsHeadsWithoutThePatterns) {
    h().input("Kartei");
    ASSERT_TRUE(starte());
    const std::string dic = pfad("klein.dic"), kept = pfad("Trennstellen-klein.txt");
    // Breaks before b, d, f, h and ü, as the tests of the kept file use it.
    support::writeFile(dic, "UTF-8\n1b\n1d\n1f\n1h\nb2d\n1ü\n");
    {
        const chart::Hyphenation erste(dic, kept);
        erste.keepAlso(Trennwoerter());
        erste.points("Zebrafahrer");
    }

    const auto schemata = alleSchemata();
    std::vector<QString> texte;
    for (const auto& namen : schemata) texte.insert(texte.end(), namen.begin(), namen.end());
    // The statistics pages: their titles, the heads of their columns and the legend below.
    for (int n : {252, 262, 263, 264, 265, 266, 267, 268, 365, 366, 367, 369, 372})
        texte.push_back(QString::fromStdString(LabelTxt(n)));
    texte.push_back("Typ");
    // The charts' legends and axis: every label text.
    for (const std::string& t : gLabelTxt) texte.push_back(QString::fromStdString(t));

    const chart::Hyphenation muster(dic);
    const chart::Hyphenation spaeter(dic, kept);
    spaeter.keepAlso(Trennwoerter());
    EXPECT_FALSE(spaeter.patternsRead());  // nothing missing: nothing read at the start
    int gebrochen = 0;
    for (const QString& text : texte)
        for (const QString& w : woerter(text.toStdString())) {
            EXPECT_EQ(spaeter.points(w), muster.points(w)) << w.toStdString();
            gebrochen += brechbar(w) && !muster.points(w).empty();
        }
    EXPECT_GT(gebrochen, 50);  // the patterns break many of them

    // The category labels of each scheme in a chart narrowed step by step, and each text as a
    // legend entry of any width: the same lines with the kept points as with the patterns.
    QImage bild(480, 360, QImage::Format_RGB32);
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    int getrennt = 0;
    for (const auto& namen : schemata)
        for (double abstand = 60; abstand >= 24; abstand -= 6) {
            std::vector<QPointF> anker;
            for (int r = 0; r < 9; ++r) anker.emplace_back(20 + r * abstand, 100);
            const QRectF raum(0, 0, 40 + 9 * abstand, 360);
            const auto mit = chart::detail::layoutCategoryLabels(namen, anker, font, &bild, 1.0, raum, 120, &spaeter);
            const auto ohne = chart::detail::layoutCategoryLabels(namen, anker, font, &bild, 1.0, raum, 120, &muster);
            for (std::size_t i = 0; i < 9; ++i) {
                EXPECT_EQ(mit.labels[i].lines, ohne.labels[i].lines) << namen[i].toStdString() << " " << abstand;
                EXPECT_EQ(mit.labels[i].font.pointSizeF(), ohne.labels[i].font.pointSizeF());
                for (const QString& zeile : mit.labels[i].lines)
                    getrennt += zeile.endsWith('-') && !namen[i].contains(zeile);
            }
        }
    const QFontMetricsF fm(font, &bild);
    for (const QString& text : texte)
        for (double breite : {30.0, 45.0, 60.0, 90.0}) {
            const auto mit = chart::detail::breakText(text, fm, breite, 4, &spaeter);
            const auto ohne = chart::detail::breakText(text, fm, breite, 4, &muster);
            EXPECT_EQ(mit, ohne) << text.toStdString() << " " << breite;
        }
    EXPECT_GT(getrennt, 0);  // labels were broken at hyphenation points
    EXPECT_FALSE(spaeter.patternsRead());
}

// The first start of an installation reads the German patterns in the background and keeps with
// them the points of every word the program may break, though it breaks none: a later start finds
// each of them kept and reads nothing.
TEST_F(Silbentrennung, TheFirstStartKeepsEveryWordOfTheProgramWithoutAWordBroken) {
    const std::string datei = datenDatei("Kartei.ZDB", 1);
    std::ofstream(dir / "Zuv50.ini", std::ios::trunc)
        << "[ZUV]\r\nAppPath=" << dir.string() << "\r\n[File1]\r\n1=" << datei << "\r\n";
    const fs::path behalten = dir / kTrennstellenDatei;
    ASSERT_FALSE(fs::exists(behalten));
    support::programmeEinsetzen(dir);
    {
        support::Programmlauf lauf(dir / "zuvdesk", dir / "ausgabe.txt");
        ASSERT_TRUE(lauf.warteAuf([&] { return fs::exists(behalten); })) << support::readFile(dir / "ausgabe.txt");
        lauf.signal(SIGTERM);
        lauf.ende();
    }
    std::set<QString> gehalten;
    for (const std::string& zeile : support::lines(support::readFile(behalten)))
        if (const size_t tab = zeile.find('\t'); tab != std::string::npos)
            gehalten.insert(QString::fromStdString(zeile.substr(0, tab)));

    ASSERT_TRUE(starte());
    std::vector<QString> erwartet;
    for (const auto& namen : alleSchemata()) erwartet.insert(erwartet.end(), namen.begin(), namen.end());
    for (const QString& w : Trennwoerter()) erwartet.push_back(w);
    ASSERT_GT(erwartet.size(), 500u);
    for (const QString& w : erwartet)
        if (brechbar(w)) {
            EXPECT_TRUE(gehalten.count(w)) << w.toStdString();
        }
}

}  // namespace

namespace {

// A word that needs the patterns during the person's work shows the hourglass while they are read,
// until the program takes its events again; a word kept shows none.
TEST_F(Silbentrennung, TheHourglassShowsWhileTheProgramReadsThePatternsForAWord) {
    h().input("Kartei");
    ASSERT_TRUE(starte());
    chart::Hyphenation::setWaitHook(SanduhrBisZuDenEreignissen);  // as the program's start sets it
    struct Zuruecksetzen {
        ~Zuruecksetzen() { chart::Hyphenation::setWaitHook(nullptr); }
    } zuruecksetzen;
    const std::string dic = pfad("klein.dic"), kept = pfad("Trennstellen-klein.txt");
    support::writeFile(dic, "UTF-8\n1b\n1d\n1f\n1h\n");
    {
        const chart::Hyphenation erste(dic, kept);
        ASSERT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
        erste.points("Zebrafahrer");
        EXPECT_EQ(forms::Screen::MousePointer(), forms::vbHourglass);
        QCoreApplication::processEvents();
        EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
    }
    const chart::Hyphenation spaeter(dic, kept);
    spaeter.points("Zebrafahrer");
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
}

}  // namespace
