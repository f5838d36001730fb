#pragma once

// Enters the makers of the evaluation's two report figures, the enneagram ("ZUVEnneagramm.bmp") and
// the answer table ("ZUVTabelle.bmp"), for the report to make a missing one off screen, what each is
// drawn from, and the enneagram window, from which the report takes the figure as it shows it.
void AuswertungsDruckbilderEintragen();
