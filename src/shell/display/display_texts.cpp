#include "shell/display/display_texts.h"

namespace vk::shell::texts {

const std::array<LocalText, 2> stripHeadings{{
    {{"Echelles", "Scales", "Skalen", "Escalas", "Scale"}},
    {{"Durée d'enregistrement", "Recording duration", "Aufzeichnungsdauer", "Duración de la grabación",
      "Durata della registrazione"}},
}};
const LocalText& echelle = stripHeadings[0];
const LocalText& duree = stripHeadings[1];

} // namespace vk::shell::texts
