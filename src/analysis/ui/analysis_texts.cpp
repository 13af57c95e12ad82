/*
 * Supplies the words that the function dialog shows and that the computations put in their result
 * titles. The file holds constant data only; users call shown() for the text to display. A
 * translation is known by its position alone, in the order French, English, German, Spanish,
 * Italian, so a text out of place would appear under another language.
 */
#include "analysis/ui/analysis_texts.h"

namespace vk::analysis::texts {

// One row of five per language. The column is the FFT window number, so index 1 gives "Triangular"
// in the English row and "Dreieck" in the German one; reordering a row would misname the window in
// use.
const LanguageMajorList<5> nom_fenetre{{
    "Aucune",  "Triangulaire", "Hamming", "Hanning", "Blackman", // French
    "None",    "Triangular",   "Hamming", "Hanning", "Blackman", // English
    "Keine",   "Dreieck",      "Hamming", "Hanning", "Blackman", // German
    "Ninguna", "Triangular",   "Hamming", "Hanning", "Blackman", // Spanish
    "Nessuna", "Triangolare",  "Hamming", "Hanning", "Blackman", // Italian
}};
const LocalText fenetre{{"Fenêtre", "Window", "Fenster", "Ventana", "Finestra"}};
const LocalText decalibr{{"Voie non calibrée", "Uncalibrated channel", "Kanal nicht kalibriert",
                          "Canal no calibrado", "Canale non calibrato"}};
const LocalText tit_bdt{{"Bases de temps différentes", "Timebases different", "Unterschiedliche Zeitbasen",
                         "Bases de tiempo diferentes", "Basi dei tempi diverse"}};
const LocalText confir3{{"Voulez-vous abandonner ?\n", "Do you want abort ?\n", "Wollen Sie abbrechen ?\n",
                         "¿Desea cancelar?\n", "Volete annullare ?\n"}};
// Serves both as an item of the dialog's operation list and as the end of an integral's title.
const LocalText integrale{{"Intégrale", "Integrate", "Integral", "Integral", "Integrale"}};
const LocalText PowMoy{
    {"Puissance moyenne", "Average power", "Mittlere Leistung", "Potencia media", "Potenza media"}};
// Follows the averaging time in the power title, as in "Average power / 0.020 s of integration".
const LocalText Integrat{
    {"d'intégration", "of integration", "Integration", "de integración", "di integrazione"}};

const LocalText functionTitle{
    {"Type de fonction", "Type of function", "Funktionstyp", "Tipo de función", "Tipo di funzione"}};
const LocalText yUnit{{"Unité Y", "Y Unity", "Y-Einheit", "Unidad Y", "Unità Y"}};
const LocalText xScale{{"Echelle X", "X Scale", "X-Skala", "Escala X", "Scala X"}};
const LocalText functionLabel{{"Fonction", "Function", "Funktion", "Función", "Funzione"}};
const LocalText source1{{"Source 1", "Source 1", "Quelle 1", "Fuente 1", "Sorgente 1"}};
const LocalText source2{{"Source 2", "Source 2", "Quelle 2", "Fuente 2", "Sorgente 2"}};
// The dialog appends a blank and a number counted from 1.
const LocalText curve{{"Courbe", "Curve", "Kurve", "Curva", "Curva"}};
const LocalText serialHeading{{"Trame RS232", "RS232-weave", "RS232-Rahmen", "Trama RS232", "Trama RS232"}};
const LocalText voltage{{"Tension", "Voltage", "Spannung", "Tensión", "Tensione"}};
const LocalText current{{"Courant", "Current", "Strom", "Corriente", "Corrente"}};
const LocalText integrationTime{{"Temps d'intégration", "Integration time", "Integrationszeit",
                                 "Tiempo de integración", "Tempo di integrazione"}};

} // namespace vk::analysis::texts
