#include "control/exchange/exchange_texts.h"

namespace vk::control::texts {

const LocalText importTitle{{"Importer", "Import", "Importieren", "Importar", "Importa"}};
const LocalText fileName{{"Nom de fichier", "File Name", "Dateiname", "Nombre de archivo", "Nome file"}};
const LocalText fileTypes{
    {"Type de fichiers", "Type of Files", "Dateityp", "Tipo de archivos", "Tipo di file"}};
const LocalText source{{"Source", "Source", "Quelle", "Fuente", "Sorgente"}};
const LocalText frontPanel{
    {"Face avant", "Front panel", "Frontplatte", "Panel frontal", "Pannello frontale"}};
const LocalText memory{{"Mémoire", "Memory", "Speicher", "Memoria", "Memoria"}};
const LocalText fileWord{{"Fichier", "File", "Datei", "Archivo", "File"}};
const LocalText filesNotCopied{{"Ces fichiers n'ont pas été copiés :\n", "These files were not copied:\n",
                                "Diese Dateien wurden nicht kopiert:\n", "Estos archivos no se copiaron:\n",
                                "Questi file non sono stati copiati:\n"}};

} // namespace vk::control::texts
