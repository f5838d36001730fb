/*
 * Registers the evaluation's report bitmaps: a maker for each bitmap, the enneagram window as the
 * live source of the enneagram figure, and two state sources tied to the enneagram bitmap.
 */
#include "desk/evaluation/druckbilder.h"

#include "desk/common/druckbild.h"
#include "desk/evaluation/antworttabelle.h"
#include "desk/evaluation/austauschbild.h"
#include "desk/evaluation/enneagramm_figur.h"
#include "desk/evaluation/form2.h"
#include "desk/evaluation/form2_balken.h"

void AuswertungsDruckbilderEintragen() {
    DruckbildmacherEintragen("ZUVEnneagramm.bmp",
                             [] { AustauschbildSchreiben(EnneagrammFuerDruck(), "ZUVEnneagramm.bmp"); });
    DruckbildfensterEintragen("ZUVEnneagramm.bmp", Form2::BildFuerBericht);
    DruckbildmacherEintragen("ZUVTabelle.bmp", [] {
        AustauschbildSchreiben(AntworttabelleFuerDruck(Antwortzellen::aktuelle()), "ZUVTabelle.bmp");
    });
    // The "Symbol" and bar-colour states are linked to the enneagram bitmap only; the table bitmap
    // has no source entered here.
    DruckbildquelleEintragen("Symbol", SymbolStand, {"ZUVEnneagramm.bmp"});
    DruckbildquelleEintragen(kBalkenfarben, BalkenfarbenStand, {"ZUVEnneagramm.bmp"});
}
