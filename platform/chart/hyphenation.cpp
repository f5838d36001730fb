#include "platform/chart/hyphenation.h"

#include <dlfcn.h>
#include <hyphen.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QStringEncoder>
#include <QtGlobal>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <future>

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

std::string stempel(const std::string& dictionaryPath) {
    const std::string woerterbuch = dateiStempel("Woerterbuch", dictionaryPath);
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

struct Deutsch {
    std::mutex mutex;
    std::string keptFile;
    std::unique_ptr<Hyphenation> h;
    std::once_flag started;
    std::shared_future<std::shared_ptr<Hyphenation::Dict>> reading;
};

Deutsch& deutsch() {
    static Deutsch d;
    return d;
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
    if (!de.h) {
        de.h = std::make_unique<Hyphenation>(kDeutschPfad, de.keptFile);
        de.h->m_german = true;
    }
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
    {
        std::lock_guard<std::mutex> lock(h.m_mutex);
        if (h.m_dict || (h.m_kept && h.m_kept->fromFile)) return;  // nothing to wait for
    }
    h.readInBackground();
}

void Hyphenation::readInBackground() const {
    Deutsch& de = deutsch();
    std::call_once(de.started,
                   [&] { de.reading = std::async(std::launch::async, [path = m_path] { return lesen(path); }).share(); });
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

Hyphenation::~Hyphenation() = default;

const Hyphenation::Dict* Hyphenation::dict() const {
    if (!m_dict) {
        // The German patterns may be being read in the background already: waited for, not read twice.
        if (m_german) {
            readInBackground();
            m_dict = deutsch().reading.get();
        } else {
            m_dict = lesen(m_path);
        }
    }
    return m_dict.get();
}

bool Hyphenation::available() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dict && m_kept && m_kept->fromFile) return true;  // the points were found with the patterns
    return dict()->d != nullptr;
}

bool Hyphenation::patternsRead() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dict != nullptr;
}

std::vector<int> Hyphenation::points(const QString& word) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_points.find(word); it != m_points.end()) return it->second;
    const Dict* d = dict();
    std::vector<int> out = compute(*d, word);
    m_points.emplace(word, out);
    // Kept only where the dictionary was there to answer.
    if (m_kept && d->d && !m_kept->stamp.empty() && behaltbar(word)) {
        try {
            // What another run kept meanwhile stays too.
            std::map<QString, std::vector<int>> alle = gelesen(m_kept->file, m_kept->stamp);
            for (const auto& [w, p] : m_points) alle[w] = p;
            schreiben(m_kept->file, m_kept->stamp, alle);
        } catch (...) {
            // Not kept (a folder that may not be written, a full disk): found again next time.
        }
    }
    return out;
}

std::vector<int> Hyphenation::compute(const Dict& d, const QString& word) const {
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

}  // namespace chart
