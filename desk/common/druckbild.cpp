/*
 * Makes and keeps track of print pictures. Widgets and drawn pages are rendered into white images
 * sized for a printed width in twips and tagged with the matching resolution, then saved in the
 * program folder. Each picture is noted with the scores, type names and registered source states
 * it was made from. A saved picture counts as current only while DruckbildZeigt finds its note
 * matching the file, the person and that state; DruckbildVermerken writes the note and
 * DruckbildVergessen drops it. Makers, windows and sources are looked up by picture name in static
 * maps built on first use.
 */
#include "desk/common/druckbild.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "desk/common/globals.h"
#include "platform/draw/image_surface.h"
#include "platform/draw/picture.h"
#include "platform/files/paths.h"
#include "platform/vb/error.h"

namespace {

// What a saved picture was made from: the file and person it shows and the state text at that
// time, compared again by DruckbildZeigt.
struct Vermerk {
    std::string datei;
    int32_t personID = 0;
    std::string stand;
};

// A function-local static, so the map exists on first call whatever the order in which other
// globals start up.
std::map<std::string, Vermerk>& vermerke() {
    static std::map<std::string, Vermerk> v;
    return v;
}

std::map<std::string, Druckbildmacher>& macher() {
    static std::map<std::string, Druckbildmacher> m;
    return m;
}

struct Quelle {
    Druckbildquelle stand;
    std::vector<std::string> bilder;
};

std::map<std::string, Quelle>& quellen() {
    static std::map<std::string, Quelle> q;
    return q;
}

std::map<std::string, Druckbildfenster>& fenster() {
    static std::map<std::string, Druckbildfenster> f;
    return f;
}

template <std::size_t N>
void anhaengen(std::string& text, const std::array<int16_t, N>& werte) {
    for (int16_t w : werte) text += std::to_string(w) + ',';
    text += '\n';
}

// Pixels per metre of the picture as it is printed.
int punkteProMeter(const QImage& bild, int druckBreite) {
    // Twips to inches, then pixels per inch to pixels per metre: 1200 pixels over 2880 twips are 2
    // inches, 600 per inch, about 23622 per metre.
    const double zoll = druckBreite / 1440.0;
    return static_cast<int>(std::lround(bild.width() / zoll / 0.0254));
}

}  // namespace

QImage DruckbildLeinwand(const QSizeF& logisch, double& faktor, int druckBreite) {
    // Clamped to 1 so that an empty size cannot divide by zero in faktor.
    const double breite = std::max(1.0, logisch.width()), hoehe = std::max(1.0, logisch.height());
    // Whole pixels for the printed width; the drawing scales to them.
    const int pixel = static_cast<int>(std::ceil(kDruckbildPpi * druckBreite / 1440.0));
    // Scale from logical units to pixels: a logical width of 400 on 1200 pixels gives 3, which
    // also sets the height.
    faktor = pixel / breite;
    QImage bild(pixel, std::max(1, static_cast<int>(std::ceil(hoehe * faktor))), QImage::Format_RGB32);
    bild.fill(Qt::white);
    // Fonts given in points are measured at 96 dpi, as the drawing code lays them out on the screen.
    bild.setDotsPerMeterX(3780);
    bild.setDotsPerMeterY(3780);
    return bild;
}

void DruckbildAufloesung(QImage& bild, int druckBreite) {
    const int ppm = punkteProMeter(bild, druckBreite);
    bild.setDotsPerMeterX(ppm);
    bild.setDotsPerMeterY(ppm);
}

QImage WidgetFuerDruck(QWidget& w, int druckBreite) {
    w.ensurePolished();
    double faktor = 1;
    QImage bild = DruckbildLeinwand(QSizeF(w.size().expandedTo(QSize(1, 1))), faktor, druckBreite);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.scale(faktor, faktor);
        w.render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // The resolution is set so that the image prints exactly druckBreite twips wide.
    DruckbildAufloesung(bild, druckBreite);
    return bild;
}

QImage SeiteFuerDruck(double breite, double hoehe, double rand, const std::function<void(draw::Surface&)>& zeichnen) {
    draw::ImageSurface seite(breite, hoehe, kDruckbildPpi);
    zeichnen(seite);
    const QImage bild = seite.image().convertToFormat(QImage::Format_RGB32);
    // How far the page was drawn on: the last column and row that are not the white ground.
    const QRgb weiss = qRgb(255, 255, 255);
    // -1 means nothing drawn yet; on a blank page both stay -1.
    int rechts = -1, unten = -1;
    for (int y = 0; y < bild.height(); ++y) {
        const auto* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
        // Only columns right of the furthest one found so far are scanned; any ink further left
        // cannot widen the page.
        for (int x = bild.width() - 1; x > rechts; --x)
            if (zeile[x] != weiss) {
                rechts = x;
                unten = y;
                break;
            }
        // A row that did not move rechts may still hold ink left of it, which makes it the lowest
        // drawn row so far.
        if (unten != y)
            for (int x = 0; x <= rechts; ++x)
                if (zeile[x] != weiss) {
                    unten = y;
                    break;
                }
    }
    const auto pixel = [](double twips) { return static_cast<int>(twips * kDruckbildPpi / 1440.0); };
    // At least the standard picture width, or the ink plus the margin, but never wider than the
    // page drawn.
    const int b = std::min(bild.width(), std::max(rechts + 1 + pixel(rand), pixel(kDruckbildBreite)));
    // A blank page keeps two margins of height: unten + 1 is 0, so the maximum gives pixel(rand) *
    // 2.
    const int h = std::min(bild.height(), std::max(unten + 1 + pixel(rand), pixel(rand) * 2));
    QImage zugeschnitten = bild.copy(0, 0, b, h);
    // The resolution it was drawn at: its own size on paper, whatever width that is.
    DruckbildAufloesung(zugeschnitten, static_cast<int>(std::lround(b * 1440.0 / kDruckbildPpi)));
    return zugeschnitten;
}

void DruckbildSchreiben(const draw::Picture& bild, const std::string& name) {
    try {
        draw::SavePicture(bild, gAppPath + "\\" + name);
    } catch (const vb::Error& e) {
        // Only missing folders and access errors get the message naming the file and folder; the
        // error number is kept and every other error passes through unchanged.
        if (e.number() != vb::err::PathFileAccessError && e.number() != vb::err::FolderNotFound) throw;
        throw vb::Error(e.number(), DialogTxt(87) + name + DialogTxt(88) + gAppPath + DialogTxt(89));
    }
}

Druckbildteile DruckbildTeile(const std::string& bild) {
    Druckbildteile teile;
    // The person as last scored: the answers changed since make other scores.
    std::string& punkte = teile[kDruckbildPunkte];
    for (const TypArray* a : {&gTypgesamtsummeJeTyp, &gTypsumme0JeTyp, &gTypsumme1JeTyp, &gTypsumme01JeTyp,
                              &gTypsumme2JeTyp, &gTypsumme3JeTyp, &gTypsumme4JeTyp, &gTypsumme34JeTyp})
        anhaengen(punkte, *a);
    anhaengen(punkte, gAntwortAnzahlJeTyp.flat);
    std::string& namen = teile[kDruckbildNamen];
    for (const std::string& name : gTypbezeichnung) namen += name + '\t';
    // Each source that lists this picture adds its current state under its own name, so a change
    // in any of them changes the state text.
    for (const auto& [name, quelle] : quellen())
        if (std::find(quelle.bilder.begin(), quelle.bilder.end(), bild) != quelle.bilder.end())
            teile[name] = quelle.stand();
    return teile;
}

std::string DruckbildStand(const Druckbildteile& teile) {
    std::string stand;
    // Name and text of every part are joined in the container's iteration order, so equal parts
    // give equal text.
    for (const auto& [name, text] : teile) stand += name + '\n' + text + '\n';
    return stand;
}

std::string DruckbildStand(const std::string& bild) { return DruckbildStand(DruckbildTeile(bild)); }

void DruckbildquelleEintragen(const std::string& name, Druckbildquelle quelle, std::vector<std::string> bilder) {
    quellen()[name] = Quelle{std::move(quelle), std::move(bilder)};
}

void DruckbildVermerken(const std::string& name, const std::string& datei, int32_t personID, const std::string& stand) {
    vermerke()[name] = Vermerk{datei, personID, stand};
}

void DruckbildVergessen(const std::string& name) { vermerke().erase(name); }

bool DruckbildZeigt(const std::string& name, const std::string& datei, int32_t personID) {
    const auto it = vermerke().find(name);
    // A missing note or a different person or file means the picture must be made again.
    if (it == vermerke().end() || it->second.personID != personID || it->second.datei != datei) return false;
    // The state is rebuilt now and must match the one noted when the picture was made.
    if (it->second.stand != DruckbildStand(name)) return false;
    return files::FileExists(gAppPath + "\\" + name);
}

void DruckbildmacherEintragen(const std::string& name, Druckbildmacher m) { macher()[name] = std::move(m); }

Druckbildmacher DruckbildmacherFuer(const std::string& name) {
    const auto it = macher().find(name);
    // An unregistered name gives a default-constructed maker rather than an error.
    return it == macher().end() ? Druckbildmacher{} : it->second;
}

void DruckbildfensterEintragen(const std::string& name, Druckbildfenster f) { fenster()[name] = std::move(f); }

Druckbildfenster DruckbildfensterFuer(const std::string& name) {
    const auto it = fenster().find(name);
    return it == fenster().end() ? Druckbildfenster{} : it->second;
}
