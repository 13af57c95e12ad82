#include "control/exchange/exchange_texts.h"

namespace vk::control::texts {

const LocalText fileWord{{"Fichier", "File", "Datei", "Archivo", "File"}};
const LocalText filesNotCopied{{"Ces fichiers n'ont pas été copiés :\n", "These files were not copied:\n",
                                "Diese Dateien wurden nicht kopiert:\n", "Estos archivos no se copiaron:\n",
                                "Questi file non sono stati copiati:\n"}};

} // namespace vk::control::texts
