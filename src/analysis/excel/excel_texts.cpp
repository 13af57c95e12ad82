/*
 * Holds the wording of the export as constant tables. Position alone ties a text to its language:
 * French, English, German, Spanish, Italian, so a new or changed entry must keep that order in
 * every table. The panel reads these texts directly, while the layout receives its share through
 * currentWords.
 */
#include "analysis/excel/excel_texts.h"

namespace vk::analysis::excel::texts {

const LocalText travail{{"Répertoire de travail", "Working Directory", "Arbeitsverzeichnis", "Directorio de trabajo",
                         "Cartella di lavoro"}};
const LocalText messag_pret{{"EXCEL prêt !\n", "EXCEL Ready !\n", "EXCEL bereit!\n", "¡EXCEL listo!\n",
                             "EXCEL pronto!\n"}};
const LocalText titre_feuille{{"Feuille EXCEL", "EXCEL Sheet", "EXCEL-Tabelle", "Hoja EXCEL", "Foglio EXCEL"}};
const LocalText messag_ecras{{"La feuille existe déjà !    Écraser les données ?\n",
                              "Sheet already exist !    Overwrite Data ?\n",
                              "Die Tabelle existiert bereits!    Daten überschreiben?\n",
                              "¡La hoja ya existe!    ¿Sobrescribir los datos?\n",
                              "Il foglio esiste già!    Sovrascrivere i dati?\n"}};
// Five pairs, no before yes, in the same language order; the English pair is the third and fourth
// entry. The overwrite question relies on yes being second.
const PairTable cmdOui{{"Non", "Oui", "No", "Yes", "Nein", "Ja", "No", "Sí", "No", "Sì"}};
const LocalText messag_mifo{{"Mise en forme de la feuille...\n", "Format the sheet...\n",
                             "Tabelle wird formatiert...\n", "Formateando la hoja...\n",
                             "Formattazione del foglio...\n"}};
const LocalText messag_fin{{"Feuille prête.\n", "Sheet ready.\n", "Tabelle fertig.\n", "Hoja lista.\n",
                            "Foglio pronto.\n"}};
// Opens the progress line and is followed there by the trace or fault number.
const LocalText attendre{{"Patientez ...", "Please wait ...", "Bitte warten ...", "Espere ...", "Attendere ..."}};
// Serves in the progress line and also in the sheet headings, followed by the trace number or the
// kind of recording.
const LocalText extension{{"Courbe", "Waveform", "Kurve", "Curva", "Traccia"}};
const LocalText defauts{{"Défaut", "Fault", "Fehler", "Fallo", "Guasto"}};
// The trailing space goes into the heading cell of the recorder's date column.
const LocalText date{{"Date ", "Date ", "Datum ", "Fecha ", "Data "}};
const LocalText decalibr{{"Voie décalibrée", "Uncalibrated channel", "Kanal nicht kalibriert", "Canal descalibrado",
                          "Canale non calibrato"}};

} // namespace vk::analysis::excel::texts
