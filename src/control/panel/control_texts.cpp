/*
 * Defines the panel's translated texts, each with its strings in the order French, English,
 * German, Spanish, Italian; keep that order, as nothing else in an entry marks the language.
 */
#include "control/panel/control_texts.h"

namespace vk::control::texts {

const shell::LocalText EyeDiagram{
    {"Diagramme de l'oeil", "Eye diagram", "Augendiagramm", "Diagrama de ojo", "Diagramma a occhio"}};
const shell::LocalText Cumul{{"Cumul", "Cumulation", "Kumulation", "Acumulación", "Accumulo"}};
// The line break inside each string splits the notice into two lines.
const shell::LocalText WarningCumul{
    {"Communiquer par Ethernet pour\nun affichage complet des traces",
     "Communicate by Ehternet for\ncomplete display of traces",
     "Über Ethernet verbinden für\nvollständige Anzeige der Kurven",
     "Comunique por Ethernet para\nuna visualización completa de las trazas",
     "Comunicare tramite Ethernet per\nuna visualizzazione completa delle tracce"}};

} // namespace vk::control::texts
