/*
 * Reads one person from an XML person file and adds that person to the database. leseXmlPerson
 * loads the document under a size limit and checks that the root element is ZUVRecord. personAus
 * then takes each text element and each rating Item1 to Item<kAussagen>, checking lengths and
 * ranges; every refusal becomes an XmlImportFehler that names the line. schreibeXmlPerson writes,
 * in one transaction, the person record, one answer row per statement, one item-type row per table
 * row, and one empty result row per type, and returns the new person's id.
 */
#include "desk/testing/xml_import.h"

#include "desk/common/globals.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/xml/dom.h"

namespace zuvtest {

namespace {

// A person file is a few kilobytes; anything far larger is no person file and is not read.
constexpr size_t kGroesstePersonendatei = 1000 * 1000;

// `index` is the slot in XmlPerson::texte; `breite` is the longest text allowed, as vb::Len
// measures it.
struct TextFeld {
    const char* element;
    int index;
    const char* feld;
    int breite;
};

// In the order the file is read; Geburtsdatum goes to the field Geburtstag.
constexpr std::array<TextFeld, 7> kTextFelder{{
    {"Vorname", 0, "Vorname", 150},
    {"Nachname", 1, "Nachname", 150},
    {"Strasse", 3, "Strasse", 255},
    {"PLZOrt", 4, "PLZOrt", 150},
    {"Land", 5, "Land", 150},
    {"Geburtsdatum", 2, "Geburtstag", 10},
    {"Testdatum", 11, "Testdatum", 10},
}};

// The value of an element, and the line it stands on: a value that is refused names its line, as a
// syntax fault does.
struct Wert {
    std::string text;
    int zeile = 0;
};

// The first element of that name in document order counts.
Wert einElement(const xml::Document& doc, const std::string& name) {
    const auto knoten = doc.select("/ZUVRecord/" + name);
    if (knoten.empty()) throw XmlImportFehler(DialogTxt(126) + name + DialogTxt(127), 0);
    return {knoten.front().text(), knoten.front().line()};
}

// A blank or whitespace-only value is refused with the same message as a text that does not
// convert. A value that converts but lies outside 0 to 4, such as "5", is refused with its number
// named.
int16_t bewertung(const std::string& name, const Wert& w) {
    int16_t wert = 0;
    try {
        if (vb::Trim(w.text).empty()) throw vb::Error(vb::err::TypeMismatch);
        wert = vb::Variant(w.text).toInt();
    } catch (const vb::Error&) {
        throw XmlImportFehler(DialogTxt(126) + name + DialogTxt(128) + vb::excerpt(w.text) + DialogTxt(129), w.zeile);
    }
    if (wert < 0 || wert > 4)
        throw XmlImportFehler(DialogTxt(126) + name + DialogTxt(130) + std::to_string(wert) + DialogTxt(131), w.zeile);
    return wert;
}

// The person's values, every one checked.
XmlPerson personAus(const xml::Document& doc) {
    XmlPerson p;
    for (const auto& f : kTextFelder) {
        Wert w = einElement(doc, f.element);
        // The length is checked before the text is stored, so an 11-character Geburtsdatum against
        // a width of 10 is refused.
        if (vb::Len(w.text) > f.breite)
            throw XmlImportFehler(DialogTxt(133) + f.element + DialogTxt(134) + std::to_string(vb::Len(w.text)) +
                                      DialogTxt(115) + std::to_string(f.breite) + DialogTxt(116),
                                  w.zeile);
        p.texte[f.index] = std::move(w.text);
    }
    // Each rating element must be present; Item<n> goes to index n-1.
    for (int n = 1; n <= kAussagen; ++n) {
        const std::string name = "Item" + std::to_string(n);
        p.bewertungen[n - 1] = bewertung(name, einElement(doc, name));
    }
    return p;
}

}  // namespace

std::string xmlDateiname(const std::string& gewaehlt) {
    // Only a name with no dot anywhere gets ".XML", so "meier" becomes "meier.XML". An empty name
    // comes back empty.
    if (gewaehlt.empty() || gewaehlt.find('.') != std::string::npos) return gewaehlt;
    return gewaehlt + ".XML";
}

XmlPerson leseXmlPerson(const std::string& pfad) {
    // A parse fault keeps the parser's reason and line.
    xml::Document doc = [&] {
        try {
            return xml::Document::load(pfad, kGroesstePersonendatei);
        } catch (const xml::ParseError& e) {
            throw XmlImportFehler(e.reason(), e.line());
        }
    }();
    if (!doc.root().valid() || doc.root().name() != "ZUVRecord") throw XmlImportFehler(DialogTxt(132), 0);
    try {
        return personAus(doc);
    } catch (const xml::LimitError& e) {
        // Only a hostile or broken file nests its values or blows them up through entities.
        throw XmlImportFehler(DialogTxt(e.limit() == xml::LimitError::Limit::Depth ? 72 : 73), 0);
    } catch (const xml::ParseError& e) {
        throw XmlImportFehler(e.reason(), e.line());
    }
}

int32_t schreibeXmlPerson(db::Database& datei, const XmlPerson& p, const ItemTypTabelle& tabelle) {
    // The table is checked before the transaction begins, so a short table writes nothing.
    if (tabelle.itemNummer.size() < static_cast<size_t>(kItemTypZeilen) ||
        tabelle.typNummer.size() < static_cast<size_t>(kItemTypZeilen))
        throw vb::Error(vb::err::SubscriptOutOfRange, DialogTxt(135));
    return db::inTransaction(datei, [&] {
        auto person = datei.OpenRecordset("select * from persdat where personid = 0");
        person->AddNew();
        // The new person's id is taken from the added record before Update, and every later row is
        // keyed by it.
        const int32_t id = person->Fields("personid").Value().toLong();
        for (const auto& f : kTextFelder) person->Fields(f.feld) = p.texte[f.index];
        person->Fields("Metasatz") = false;
        person->Update();
        person->Close();

        // The where clause restricts each later recordset to the new person's id.
        const std::string wo = " where PersonID = " + vb::Str(static_cast<long>(id));
        auto antworten = datei.OpenRecordset("Select * from PersonTestErgebnis" + wo);
        for (int n = 1; n <= kAussagen; ++n) {
            antworten->AddNew();
            antworten->Fields("PersonID") = id;
            antworten->Fields("ItemNummer") = static_cast<int16_t>(n);
            antworten->Fields("ItemWert") = p.bewertungen[n - 1];
            antworten->Update();
        }
        antworten->Close();

        auto typen = datei.OpenRecordset("Select * from TypWertZuweisung" + wo);
        for (int k = 0; k < kItemTypZeilen; ++k) {
            const int aussage = tabelle.itemNummer[k];
            const int typ = tabelle.typNummer[k];
            // A row whose statement number lies outside 1 to kAussagen, or that typRealWert does
            // not map, is still written, with a null value.
            vb::Variant wert = vb::Variant::null();
            if (aussage >= 1 && aussage <= kAussagen) {
                vb::Variant gemappt;
                if (typRealWert(aussage, typ, vb::Variant(p.bewertungen[aussage - 1]), gemappt)) wert = gemappt;
            }
            typen->AddNew();
            typen->Fields("personid") = id;
            typen->Fields("itemnummer") = static_cast<int16_t>(aussage);
            typen->Fields("typnummer") = static_cast<int16_t>(typ);
            typen->Fields("typrealwert") = wert;
            typen->Update();
        }
        typen->Close();

        auto ergebnis = datei.OpenRecordset("Select * from Ergebnis" + wo);
        // Each type 1 to kTypen gets a row holding only the id and the type number; no figures are
        // written here.
        for (int t = 1; t <= kTypen; ++t) {
            ergebnis->AddNew();
            ergebnis->Fields("personid") = id;
            ergebnis->Fields("typnummer") = static_cast<int16_t>(t);
            ergebnis->Update();
        }
        ergebnis->Close();
        // The id is the value inTransaction returns.
        return id;
    });
}

}  // namespace zuvtest
