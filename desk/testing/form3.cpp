#include "desk/testing/form3.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "desk/common/globals.h"
#include "desk/testing/frm_pers.h"
#include "desk/common/main_window_port.h"
#include "platform/db/recordset.h"
#include "platform/forms/host.h"

Form3::Form3() : Form("Form3") {
    auto* haupt = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    oben->addWidget(&Bezeichnung1);
    oben->addWidget(&Bezeichnung2);
    oben->addStretch();
    oben->addWidget(&Befehl1);
    oben->addWidget(&Befehl2);
    haupt->addLayout(oben);
    haupt->addWidget(&Grid1, 1);
    Grid1.setMinimumSize(480, 300);
    Grid1.Click = [this] { Grid1_Click(); };
    Grid1.DblClick = [this] { Grid1_DblClick(); };
    Befehl1.Click = [this] { Befehl1_Click(); };
    Befehl2.Click = [this] { Befehl2_Click(); };
    Grid1.MouseMove = [](int, int, float, float) { SetStatusText(LabelTxt(221), false); };
}

void Form3::Form_MouseMove(int, int, float, float) { SetStatusText("", false); }

void Form3::Form_Unload(int&) { SetStatusText("", false); }

void Form3::setupControls() {
    // The rows of the last showing go unread: their cursor is gone.
    Grid1.Clear();
    Befehl1.setCaption("OK");
    Grid1.setCols(3);
    Grid1.setFixedCols(0);
    Grid1.setRows(2);
    Grid1.setFixedRows(1);
    Grid1.Clear();
    Grid1.setSelectionMode(forms::flexSelectionByRow);
}

void Form3::Form_Load() {
    mitFehlerfalle([this] {
        setCaption(LabelTxt(9));
        Befehl2.setCaption(LabelTxt(69));
        Bezeichnung1.setCaption(LabelTxt(59));
    });
}

void Form3::Form_Activate() {
    mitFehlerfalle([this] {
        // Every activation lists the persons afresh; the rows of the cursor before are not read.
        Grid1.Clear();
        Grid1.setRows(2);
        auto& rs = DatenBinden(Data1, gDatenbankName, "select * from persdat order by nachname, vorname");
        if (rs.RecordCount() == 0) {
            gAntwort = forms::MsgBox(DialogTxt(6), forms::vbExclamation, DialogTxt(3));
            gAuswahlAbgebrochen = 1;
            forms::Unload(*this);
            return;
        }
        gAuswahlAbgebrochen = 0;
        Grid1.setTextMatrix(0, 0, LabelTxt(47));
        Grid1.setTextMatrix(0, 1, LabelTxt(48));
        Grid1.setTextMatrix(0, 2, LabelTxt(56));
        // Row r shows the person at place r - 1 of the cursor, read when the row comes into view:
        // a file of a hundred thousand persons lists them at once.
        Grid1.setRowSource(rs.RecordCount(), [zeilen = Data1.Recordset()](int erste, int anzahl) {
            std::vector<std::vector<std::string>> texte;
            for (const auto& werte : zeilen->RowValues(erste, anzahl, {"Vorname", "Nachname", "Testdatum"})) {
                texte.emplace_back();
                for (const vb::Variant& w : werte) texte.back().push_back(vb::textOrEmpty(w));
            }
            return texte;
        });
        Bezeichnung2.setCaption(std::to_string(rs.RecordCount()));
        Grid1.setRow(1);
    });
}

void Form3::Form_Resize() {
    mitFehlerfalle([this] {
        const int breite = Grid1.Width();
        for (int c = 0; c < 3; ++c) Grid1.setColWidth(c, breite / 3);
    });
}

void Form3::Form_QueryUnload(int&, int unloadMode) {
    // Closing the list through its frame chooses nobody.
    if (unloadMode == forms::vbFormControlMenu) gAuswahlAbgebrochen = 1;
}

void Form3::Grid1_Click() {
    mitFehlerfalle([this] {
        Befehl1.setEnabled(true);
        Grid1.setCol(0);
        Grid1.setColSel(2);
        if (Befehl1.isVisible()) Befehl1.setFocus(Qt::OtherFocusReason);
    });
}

void Form3::Grid1_DblClick() {
    Grid1_Click();
    Befehl1_Click();
}

void Form3::Befehl1_Click() {
    mitFehlerfalle([this] {
        auto& rs = DatenSatz(Data1);
        // The grid's row is the person's place in the cursor.
        rs.setAbsolutePosition(Grid1.Row() - 1);
        int32_t id = 0;
        try {
            id = rs.Fields("personid").Value().toLong();
        } catch (const vb::Error& e) {
            if (e.number() != vb::err::RowDeleted) throw;
            // Deleted by another program since the list was read: nobody is chosen, and the list
            // shows the persons as they are now.
            gAntwort = forms::MsgBox(DialogTxt(159), forms::vbExclamation, DialogTxt(3));
            Form_Activate();
            return;
        }
        gAktPersonID = id;
        gAktPerson[1] = vb::textOrEmpty(rs.Fields("Vorname").Value());
        gAktPerson[2] = vb::textOrEmpty(rs.Fields("Nachname").Value());
        gAktPerson[11] = vb::textOrEmpty(rs.Fields("Testdatum").Value());
        // The old person's result windows close before the caption names the new one.
        EnableFileMenus();
        SchliesseUnterfenster();
        UpdateMainCaption();
        forms::Unload(*this);
    });
}

void Form3::Befehl2_Click() {
    setMousePointer(forms::vbDefault);
    forms::Unload(*this);
    gAuswahlAbgebrochen = 1;
}
