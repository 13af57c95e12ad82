#include "shell/text/dialog_texts.h"

#include "shell/text/shell_texts.h"

namespace vk::shell::texts {

const LocalText colourTitle{{"Couleurs", "Colours", "Farben", "Colores", "Colori"}};
const LocalText defaultButton{{"__Défaut", "__Default", "__Standard", "__Predeterminado", "__Predefinito"}};
const std::array<LocalText, 10> colourEntries{{
    {{"Courbe 1", "Curve 1", "Kurve 1", "Curva 1", "Curva 1"}},
    {{"Courbe 2", "Curve 2", "Kurve 2", "Curva 2", "Curva 2"}},
    {{"Courbe 3", "Curve 3", "Kurve 3", "Curva 3", "Curva 3"}},
    {{"Courbe 4", "Curve 4", "Kurve 4", "Curva 4", "Curva 4"}},
    {{"Courbe 5", "Curve 5", "Kurve 5", "Curva 5", "Curva 5"}},
    {{"Fond du graphe", "Background graph", "Hintergrund", "Fondo del gráfico", "Sfondo del grafico"}},
    {{"Curseur de variation 1", "Variation cursor 1", "Messcursor 1", "Cursor de variación 1",
      "Cursore di variazione 1"}},
    {{"Curseur de variation 2", "Variation cursor 2", "Messcursor 2", "Cursor de variación 2",
      "Cursore di variazione 2"}},
    {{"Grille", "Graticule", "Raster", "Retícula", "Reticolo"}},
    {{"Curseur", "Cursor", "Cursor", "Cursor", "Cursore"}},
}};

const LocalText browse{{"Parcourir", "Browse", "Durchsuchen", "Examinar", "Sfoglia"}};
const LocalText workingDirectory{{"Répertoire de travail", "Working Directory", "Arbeitsverzeichnis",
                                  "Directorio de trabajo", "Cartella di lavoro"}};
const LocalText runButton{{"__Lancer", "__Run", "__Starten", "__Ejecutar", "__Avvia"}};
const LocalText exportButton{{"Exporter", "Export", "Exportieren", "Exportar", "Esporta"}};
const LocalText sheetName{
    {"Feuille (*.XLSX)", "Sheet (*.XLSX)", "Blatt (*.XLSX)", "Hoja (*.XLSX)", "Foglio (*.XLSX)"}};
const LocalText messageLabel{{"Message", "Message", "Meldung", "Mensaje", "Messaggio"}};

const LocalText importTitle{{"Importer", "Import", "Importieren", "Importar", "Importa"}};
const LocalText exportTitle{{"Exporter", "Export", "Exportieren", "Exportar", "Esporta"}};
const LocalText waveformLabel{{"Courbe", "Waveform", "Kurve", "Curva", "Curva"}};
const LocalText fileName{{"Nom du fichier", "File Name", "Dateiname", "Nombre del archivo", "Nome del file"}};
const LocalText typeOfFiles{
    {"Type de fichiers", "Type of Files", "Dateityp", "Tipo de archivos", "Tipo di file"}};
const LocalText source{{"Source", "Source", "Quelle", "Fuente", "Sorgente"}};
const LocalText drives{{"Lecteurs", "Drives", "Laufwerke", "Unidades", "Unità"}};
const std::array<LocalText, 2> sourceItems{{
    {{"Face avant", "Front panel", "Frontplatte", "Panel frontal", "Pannello frontale"}},
    {{"Mémoire", "Memory", "Speicher", "Memoria", "Memoria"}},
}};

const LocalText insertTextTitle{
    {"Insérer un texte", "Insert text", "Text einfügen", "Insertar texto", "Inserisci testo"}};
const LocalText numberOfFileTitle{
    {"Numéro du fichier", "Number of file", "Dateinummer", "Número de archivo", "Numero del file"}};
const LocalText numberOfFileText{
    {"Choisissez un numéro de fichier entre 0 et 99\npour ranger la courbe dans l'oscilloscope",
     "Choose a number of file between 0 and 99\nto store the trace in oscilloscope",
     "Wählen Sie eine Dateinummer zwischen 0 und 99,\num die Kurve im Oszilloskop zu speichern",
     "Elija un número de archivo entre 0 y 99\npara guardar la curva en el osciloscopio",
     "Scegliere un numero di file tra 0 e 99\nper salvare la curva nell'oscilloscopio"}};

const std::array<LocalText, 5> viewerMenu{{
    {{"Fichier", "File", "Datei", "Archivo", "File"}},
    {{"Copier", "Copy", "Kopieren", "Copiar", "Copia"}},
    {{"Enregistrer", "Save", "Speichern", "Guardar", "Salva"}},
    {{"Imprimer", "Print", "Drucken", "Imprimir", "Stampa"}},
    {{"__Quitter", "E__xit", "__Beenden", "__Salir", "__Esci"}},
}};

const LocalText& item_rengra = editTabWindow[2];
const LocalText commande{{"Entrez un nouveau titre ....             ", "Enter a new title ....             ",
                          "Geben Sie einen neuen Titel ein ....             ",
                          "Introduzca un nuevo título ....             ",
                          "Inserire un nuovo titolo ....             "}};
const LocalText okButton{{"__OK", "__OK", "__OK", "__Aceptar", "__OK"}};
const LocalText annuler{{"__Annuler", "__Cancel", "__Abbrechen", "__Cancelar", "__Annulla"}};

const LocalText noTraceFile{
    {"Cette courbe n'a pas de fichier à copier.", "This waveform has no file to copy.",
     "Diese Kurve hat keine Datei zum Kopieren.", "Esta curva no tiene archivo que copiar.",
     "Questa curva non ha un file da copiare."}};
const LocalText traceCopyFailed{{"La courbe n'a pas pu être copiée.", "The waveform could not be copied.",
                                 "Die Kurve konnte nicht kopiert werden.", "No se pudo copiar la curva.",
                                 "Impossibile copiare la curva."}};

} // namespace vk::shell::texts
