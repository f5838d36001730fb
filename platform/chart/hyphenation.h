#pragma once

// Where a word may be broken with a hyphen, by the system's hyphenation patterns (libhyphen with
// a dictionary of the hyphen-* packages). The dictionary is looked for when first needed; without
// it no word has a hyphenation point, and texts break between words only. Safe to use from any
// thread.
//
// libhyphen takes seconds to read the German patterns, while the programs hyphenate a handful of
// words (type names, headings). The points of the words hyphenated can therefore be kept in a file
// (keepGermanPointsIn): a later run answers those words from it and reads the patterns only for a
// word not seen yet. The file is tied to the dictionary (its name, size and time) and to the
// libraries that read and spell it, so a word is never answered otherwise than the patterns would;
// a file that is damaged, made for another dictionary or not such a file at all is not used.

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace chart {

class Hyphenation {
public:
    // The German patterns installed at /usr/share/hyphen/hyph_de_DE.dic, read when a word needs
    // them. preloadGerman() starts reading them in the background (e.g. at the program's start)
    // unless the points kept in the file keepGermanPointsIn named are there to answer from.
    static const Hyphenation& german();
    static void preloadGerman();
    // The file in which german() keeps the points of the words it hyphenates (the folder is made
    // when first written); read now. Called before the first use of german().
    static void keepGermanPointsIn(const std::string& keptFile);

    // The patterns of that dictionary file, read now; a file that is missing or unreadable gives none.
    explicit Hyphenation(const std::string& dictionaryPath);
    // The same, the patterns read only when a word not kept in `keptFile` needs them.
    Hyphenation(const std::string& dictionaryPath, const std::string& keptFile);
    ~Hyphenation();
    Hyphenation(const Hyphenation&) = delete;
    Hyphenation& operator=(const Hyphenation&) = delete;

    // Whether the dictionary gives points (its patterns are read to know, unless kept points say so).
    bool available() const;
    // The positions i (1 .. size-1, counted in QChars) at which `word` may be broken as
    // word.left(i) + "-" / word.mid(i), in increasing order. Letters only are hyphenated: a word
    // with digits or signs is split into its runs of letters, each of at least two letters on
    // either side of a break; a word whose letters the dictionary cannot spell has no points.
    std::vector<int> points(const QString& word) const;
    // Whether an answer of this object needed the patterns (read for it, or waited for).
    bool patternsRead() const;

    struct Dict;  // the patterns as libhyphen read them

private:
    struct Kept;
    // The patterns, read now unless they are read already (or being read in the background).
    const Dict* dict() const;
    // The German patterns read in the background, once.
    void readInBackground() const;
    std::vector<int> compute(const Dict& d, const QString& word) const;

    std::string m_path;
    bool m_german = false;  // the object german() gives
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<Dict> m_dict;  // once read
    mutable std::map<QString, std::vector<int>> m_points;
    std::unique_ptr<Kept> m_kept;  // nullptr: nothing kept in a file
};

}  // namespace chart
