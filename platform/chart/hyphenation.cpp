#include "platform/chart/hyphenation.h"

#include <dlfcn.h>
#include <hyphen.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QStringEncoder>
#include <QtGlobal>

#include <chrono>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/files/file_io.h"
#include "platform/files/own_folders.h"
#include "platform/vb/error.h"

namespace chart {

struct Hyphenation::Dict {
    HyphenDict* d = nullptr;
    std::string encoding;
    ~Dict() {
        if (d) hnj_hyphen_free(d);
    }
};

// The file of kept points: a header that names what the points were found with, one line a word
// ("<word>\t<point>,<point>…", the word in UTF-8), and a checksum over all that.
struct Hyphenation::Kept {
    std::string file;
    std::string stamp;      // the header for the dictionary and library as they are now; "" without a dictionary
    bool fromFile = false;  // words were read from the file
    // Shared with the reading in the background, which never takes the object's own lock: taken
    // after that one. Every write of the file goes under it too.
    std::mutex mutex;
    std::set<QString> open;      // words handed over whose points are not found yet
    std::shared_ptr<Dict> dict;  // the patterns, once read: words handed later are found at once
};

struct Hyphenation::Read {
    std::shared_ptr<Dict> dict;
    std::map<QString, std::vector<int>> points;  // of the words handed over before, kept already
};

namespace {

constexpr int kMin = 2;  // letters kept on each side of a break
// Raised whenever the way points are found here changes: points kept before are not used then.
constexpr const char* kKennung = "ZUV Trennstellen 1";
constexpr const char* kPruefsumme = "Pruefsumme ";
constexpr size_t kHoechstensBytes = 4 << 20;

// Name, size and time of a file, as a line of the header; "" when it cannot be looked at.
std::string dateiStempel(const char* wort, const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return "";
    return std::string(wort) + " " + path + "\t" + std::to_string(st.st_size) + "\t" + std::to_string(st.st_mtim.tv_sec) +
           "." + std::to_string(st.st_mtim.tv_nsec) + "\n";
}

std::string bibliothek() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&hnj_hyphen_load), &info) == 0 || !info.dli_fname) return "";
    return info.dli_fname;
}

// Name and a checksum of the contents of the dictionary, as a line of the header; "" when it
// cannot be read. Size and time would not tell another dictionary of the same size and time (one
// copied with its time kept) from the one the points were found with; read once per start, its
// megabyte costs little.
std::string woerterbuchStempel(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly)) return "";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return "";
    return "Woerterbuch " + path + "\t" + hash.result().toHex().toStdString() + "\n";
}

std::string stempel(const std::string& dictionaryPath) {
    const std::string woerterbuch = woerterbuchStempel(dictionaryPath);
    if (woerterbuch.empty()) return "";
    std::string lib = dateiStempel("Bibliothek", bibliothek());
    if (lib.empty()) lib = "Bibliothek ?\n";
    // Letters, case and the dictionary's character set are Qt's.
    return std::string(kKennung) + "\n" + woerterbuch + lib + "Qt " + qVersion() + "\n";
}

std::string pruefsumme(std::string_view bytes) {
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// A word is kept only where it reads back as the same word.
bool behaltbar(const QString& word) {
    if (word.isEmpty()) return false;
    for (const QChar c : word)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return QString::fromUtf8(word.toUtf8()) == word;
}

// The words of a kept file made with `stamp`; nothing unless the whole file is sound.
std::map<QString, std::vector<int>> gelesen(const std::string& file, const std::string& stamp) {
    std::map<QString, std::vector<int>> out;
    if (stamp.empty()) return out;
    std::string text;
    try {
        text = files::readFile(file, kHoechstensBytes);
    } catch (const vb::Error&) {
        return out;
    }
    if (text.compare(0, stamp.size(), stamp) != 0) return out;
    // The checksum stands on the last line and covers everything before it.
    if (text.empty() || text.back() != '\n') return out;
    const size_t letzte = text.rfind('\n', text.size() - 2);
    if (letzte == std::string::npos || letzte + 1 < stamp.size()) return out;
    const std::string_view schluss(text.data() + letzte + 1, text.size() - letzte - 2);
    if (schluss.substr(0, std::string_view(kPruefsumme).size()) != kPruefsumme ||
        schluss.substr(std::string_view(kPruefsumme).size()) != pruefsumme(std::string_view(text).substr(0, letzte + 1)))
        return out;
    std::map<QString, std::vector<int>> woerter;
    for (size_t at = stamp.size(); at < letzte + 1;) {
        const size_t ende = text.find('\n', at);
        const std::string_view zeile(text.data() + at, ende - at);
        at = ende + 1;
        const size_t tab = zeile.find('\t');
        if (tab == std::string_view::npos) return out;
        const QString word = QString::fromUtf8(zeile.data(), static_cast<qsizetype>(tab));
        if (!behaltbar(word) || word.toUtf8().toStdString() != zeile.substr(0, tab)) return out;
        std::vector<int> points;
        std::string_view rest = zeile.substr(tab + 1);
        while (!rest.empty()) {
            int p = 0;
            const auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), p);
            if (ec != std::errc() || p < 1 || p >= word.size() || (!points.empty() && p <= points.back())) return out;
            points.push_back(p);
            rest.remove_prefix(static_cast<size_t>(ptr - rest.data()));
            if (!rest.empty()) {
                if (rest.front() != ',' || rest.size() == 1) return out;
                rest.remove_prefix(1);
            }
        }
        if (!woerter.emplace(word, std::move(points)).second) return out;
    }
    return woerter;
}

void schreiben(const std::string& file, const std::string& stamp, const std::map<QString, std::vector<int>>& words) {
    std::string text = stamp;
    for (const auto& [word, points] : words) {
        if (!behaltbar(word)) continue;
        text += word.toUtf8().toStdString();
        text += '\t';
        for (size_t i = 0; i < points.size(); ++i) text += (i ? "," : "") + std::to_string(points[i]);
        text += '\n';
    }
    text += kPruefsumme + pruefsumme(text) + "\n";
    const size_t schraeg = file.find_last_of('/');
    if (schraeg != std::string::npos && schraeg > 0) {
        struct stat st;
        if (::stat(file.substr(0, schraeg).c_str(), &st) != 0) files::makeOwnFolder(file.substr(0, schraeg));
    }
    files::replaceFile(file, text);
}

// A word needs the patterns only where it has a run of letters long enough to be broken.
bool brauchtMuster(const QString& word) {
    qsizetype lauf = 0;
    for (const QChar c : word) {
        lauf = c.isLetter() ? lauf + 1 : 0;
        if (lauf >= 2 * kMin) return true;
    }
    return false;
}

std::vector<int> berechnen(const Hyphenation::Dict& d, const QString& word);

// The file written anew with `points` and what it holds (another run's words too); a file that
// cannot be written is left as it is, and its words are found again next time.
void dazuSchreiben(const std::string& file, const std::string& stamp, const std::map<QString, std::vector<int>>& points) {
    try {
        std::map<QString, std::vector<int>> alle = gelesen(file, stamp);
        for (const auto& [w, p] : points) alle[w] = p;
        schreiben(file, stamp, alle);
    } catch (...) {
        // A folder that may not be written, a full disk.
    }
}

struct Deutsch {
    std::mutex mutex;
    std::string keptFile;
    std::unique_ptr<Hyphenation> h;
};

Deutsch& deutsch() {
    static Deutsch d;
    return d;
}

std::mutex& hakenMutex() {
    static std::mutex m;
    return m;
}
std::function<void()>& haken() {
    static std::function<void()> h;
    return h;
}

// Before the calling thread reads the patterns or waits for them.
void warten() {
    std::function<void()> h;
    {
        std::lock_guard<std::mutex> lock(hakenMutex());
        h = haken();
    }
    if (h) h();
}

constexpr const char* kDeutschPfad = "/usr/share/hyphen/hyph_de_DE.dic";

std::shared_ptr<Hyphenation::Dict> lesen(const std::string& path) {
    auto dict = std::make_shared<Hyphenation::Dict>();
    // The first line of a dictionary names its character set; libhyphen reads it too but does not
    // convert, so words are handed over in that set.
    std::ifstream in(path);
    if (!in) return dict;
    std::getline(in, dict->encoding);
    while (!dict->encoding.empty() && (dict->encoding.back() == '\r' || dict->encoding.back() == ' '))
        dict->encoding.pop_back();
    in.close();
    QStringEncoder probe(dict->encoding.c_str());
    if (!probe.isValid()) return dict;
    dict->d = hnj_hyphen_load(path.c_str());
    return dict;
}

}  // namespace

const Hyphenation& Hyphenation::german() {
    Deutsch& de = deutsch();
    std::lock_guard<std::mutex> lock(de.mutex);
    if (!de.h) de.h = std::make_unique<Hyphenation>(kDeutschPfad, de.keptFile);
    return *de.h;
}

void Hyphenation::keepGermanPointsIn(const std::string& keptFile) {
    {
        Deutsch& de = deutsch();
        std::lock_guard<std::mutex> lock(de.mutex);
        // A run that hyphenated before this call keeps on as it began.
        if (de.h) return;
        de.keptFile = keptFile;
    }
    german();
}

void Hyphenation::preloadGerman() {
    const Hyphenation& h = german();
    std::lock_guard<std::mutex> lock(h.m_mutex);
    if (h.m_dict || (h.m_kept && h.m_kept->fromFile)) return;  // nothing to wait for
    h.readInBackground();
}

void Hyphenation::setWaitHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(hakenMutex());
    haken() = std::move(hook);
}

void Hyphenation::readInBackground() const {
    if (m_dict || m_reading.valid()) return;
    m_reading = std::async(std::launch::async, [path = m_path, kept = m_kept.get()] {
                    auto ergebnis = std::make_shared<Read>();
                    Read& r = *ergebnis;
                    r.dict = lesen(path);
                    if (!kept || !r.dict->d || kept->stamp.empty()) return ergebnis;
                    // The words handed over until now are kept with the patterns; those handed
                    // later are found by keepAlso, which sees the patterns here.
                    std::lock_guard<std::mutex> lock(kept->mutex);
                    kept->dict = r.dict;
                    for (const QString& w : kept->open) r.points[w] = berechnen(*r.dict, w);
                    kept->open.clear();
                    if (!r.points.empty()) dazuSchreiben(kept->file, kept->stamp, r.points);
                    return ergebnis;
                }).share();
}

Hyphenation::Hyphenation(const std::string& path) : m_path(path), m_dict(lesen(path)) {}

Hyphenation::Hyphenation(const std::string& path, const std::string& keptFile) : m_path(path) {
    if (keptFile.empty()) return;
    m_kept = std::make_unique<Kept>();
    m_kept->file = keptFile;
    m_kept->stamp = stempel(path);
    m_points = gelesen(keptFile, m_kept->stamp);
    m_kept->fromFile = !m_points.empty();
}

Hyphenation::~Hyphenation() {
    if (m_reading.valid()) m_reading.wait();
}

const Hyphenation::Dict* Hyphenation::dict() const {
    if (m_dict) return m_dict.get();
    if (m_reading.valid()) {
        // Being read in the background already: waited for, not read twice.
        if (m_reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) warten();
        const Read& r = *m_reading.get();
        m_dict = r.dict;
        for (const auto& [w, p] : r.points) m_points.emplace(w, p);
    } else {
        warten();
        m_dict = lesen(m_path);
        if (m_kept) {
            std::lock_guard<std::mutex> lock(m_kept->mutex);
            m_kept->dict = m_dict;
        }
    }
    return m_dict.get();
}

void Hyphenation::keepAlso(const std::vector<QString>& words) const {
    if (!m_kept || m_kept->stamp.empty()) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    {
        std::lock_guard<std::mutex> keptLock(m_kept->mutex);
        for (const QString& w : words)
            if (brauchtMuster(w) && behaltbar(w) && !m_points.count(w)) m_kept->open.insert(w);
        if (m_kept->open.empty()) return;
        if (m_kept->dict) {
            if (!m_kept->dict->d) return;
            std::map<QString, std::vector<int>> neu;
            for (const QString& w : m_kept->open) neu[w] = m_points[w] = berechnen(*m_kept->dict, w);
            m_kept->open.clear();
            dazuSchreiben(m_kept->file, m_kept->stamp, neu);
            return;
        }
    }
    readInBackground();
}

bool Hyphenation::available() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dict && m_kept && m_kept->fromFile) return true;  // the points were found with the patterns
    return dict()->d != nullptr;
}

bool Hyphenation::patternsRead() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dict != nullptr || m_reading.valid();
}

std::vector<int> Hyphenation::points(const QString& word) const {
    if (!brauchtMuster(word)) return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_points.find(word); it != m_points.end()) return it->second;
    const Dict* d = dict();
    std::vector<int> out = berechnen(*d, word);
    m_points.emplace(word, out);
    // Kept only where the dictionary was there to answer.
    if (m_kept && d->d && !m_kept->stamp.empty() && behaltbar(word)) {
        std::lock_guard<std::mutex> keptLock(m_kept->mutex);
        dazuSchreiben(m_kept->file, m_kept->stamp, m_points);
    }
    return out;
}

namespace {

std::vector<int> berechnen(const Hyphenation::Dict& d, const QString& word) {
    std::vector<int> out;
    if (!d.d) return out;
    qsizetype i = 0;
    while (i < word.size()) {
        if (!word[i].isLetter()) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < word.size() && word[j].isLetter()) ++j;
        const QString run = word.mid(i, j - i);
        if (run.size() >= 2 * kMin) {
            QStringEncoder enc(d.encoding.c_str());
            const QByteArray bytes = enc.encode(run.toLower());
            // One byte per letter, or the positions would not match the word's.
            if (!enc.hasError() && bytes.size() == run.size()) {
                std::vector<char> hyphens(bytes.size() + 5, 0);
                char** rep = nullptr;
                int* pos = nullptr;
                int* cut = nullptr;
                if (hnj_hyphen_hyphenate3(d.d, bytes.constData(), static_cast<int>(bytes.size()), hyphens.data(), nullptr,
                                          &rep, &pos, &cut, kMin, kMin, kMin, kMin) == 0) {
                    for (qsizetype k = kMin - 1; k + kMin < run.size(); ++k) {
                        // An odd digit after letter k allows a break; a break that changes the
                        // spelling (rep) is left out, since a label shows the word as it is.
                        const bool ungerade = (hyphens[k] - '0') % 2 == 1;
                        if (ungerade && !(rep && rep[k])) out.push_back(static_cast<int>(i + k + 1));
                    }
                }
                if (rep) {
                    for (qsizetype k = 0; k < bytes.size(); ++k) std::free(rep[k]);
                    std::free(rep);
                }
                std::free(pos);
                std::free(cut);
            }
        }
        i = j;
    }
    return out;
}

}  // namespace

}  // namespace chart
