#include "loader/loader_texts.h"

#include <array>

#include <fmt/format.h>

namespace vk::loader {

namespace {

using Row = std::array<std::string_view, kLanguageCount>; // fr, en, de, es, it

// One row per TextId, in the enumeration's order.
constexpr std::array<Row, 18> kTexts{{
    // FichierDV
    {"Fichier VERS.DV introuvable.", "File VERS.DV not found.", "Datei VERS.DV nicht gefunden.",
     "Archivo VERS.DV no encontrado.", "File VERS.DV non trovato."},
    // MauvaisFichierDV
    {"Fichier VERS.DV incorrect.\n\nFichier invalide. Téléchargez la mise à jour sur le site du support.",
     "Incorrect file VERS.DV.\n\nFile invalid. Download update on support site.",
     "Fehlerhafte Datei VERS.DV.\n\nDatei ungültig. Laden Sie das Update von der Support-Website herunter.",
     "Archivo VERS.DV incorrecto.\n\nArchivo no válido. Descargue la actualización en el sitio de soporte.",
     "File VERS.DV errato.\n\nFile non valido. Scaricare l'aggiornamento dal sito di assistenza."},
    // Erreur
    {"Erreur", "Error", "Fehler", "Error", "Errore"},
    // duree
    {"Durée", "Duration", "Dauer", "Duración", "Durata"},
    // Quitter
    {"__Quitter", "__Quit", "__Beenden", "__Salir", "__Esci"},
    // BranchUSB
    {"Branchez le câble USB entre le PC et l'oscilloscope.\nLes pilotes USB sont disponibles dans le "
     "répertoire 'Trelbury\\DriverUSB'.\n\nAppuyez ensuite sur OK pour continuer.",
     "Connect USB cable between PC and oscilloscope.\nUSB drivers are available in directory "
     "'Trelbury\\DriverUSB'.\n\nThen press OK to continue.",
     "Schließen Sie das USB-Kabel zwischen PC und Oszilloskop an.\nDie USB-Treiber befinden sich im "
     "Verzeichnis 'Trelbury\\DriverUSB'.\n\nDrücken Sie dann OK, um fortzufahren.",
     "Conecte el cable USB entre el PC y el osciloscopio.\nLos controladores USB están disponibles en el "
     "directorio 'Trelbury\\DriverUSB'.\n\nA continuación pulse OK para continuar.",
     "Collegare il cavo USB tra il PC e l'oscilloscopio.\nI driver USB sono disponibili nella cartella "
     "'Trelbury\\DriverUSB'.\n\nQuindi premere OK per continuare."},
    // BranchSerie
    {"Branchez le câble série entre le PC et l'oscilloscope, puis appuyez sur OK pour continuer.",
     "Connect serial cable between PC and oscilloscope, then press OK to continue.",
     "Schließen Sie das serielle Kabel zwischen PC und Oszilloskop an und drücken Sie dann OK, um "
     "fortzufahren.",
     "Conecte el cable serie entre el PC y el osciloscopio y pulse OK para continuar.",
     "Collegare il cavo seriale tra il PC e l'oscilloscopio, quindi premere OK per continuare."},
    // BranchScope
    {"Débranchez le câble d'alimentation.\n\nRebranchez l'oscilloscope sur le secteur en appuyant "
     "simultanément sur les trois touches RUN, AUTO 50% et CURS pendant 5s (voir photo).\n\n",
     "Disconnect power cable.\n\nConnect oscilloscope to mains power by pressing simultaneously on three "
     "keys RUN, AUTO 50% and CURS for 5s (see photo).\n\n",
     "Ziehen Sie das Netzkabel ab.\n\nSchließen Sie das Oszilloskop wieder an das Netz an und halten Sie "
     "dabei die drei Tasten RUN, AUTO 50% und CURS 5s lang gleichzeitig gedrückt (siehe Foto).\n\n",
     "Desconecte el cable de alimentación.\n\nConecte el osciloscopio a la red pulsando simultáneamente "
     "las tres teclas RUN, AUTO 50% y CURS durante 5s (ver foto).\n\n",
     "Scollegare il cavo di alimentazione.\n\nCollegare l'oscilloscopio alla rete tenendo premuti "
     "contemporaneamente i tre tasti RUN, AUTO 50% e CURS per 5s (vedere la foto).\n\n"},
    // BranchScope2
    {"Éteignez l'oscilloscope.\n\nTout en appuyant simultanément sur les 3 touches RUN, AUTO 50% et CURS, "
     "allumez l'oscilloscope avec la touche de mise en marche. Maintenez les 3 touches enfoncées pendant "
     "5s.\n\n",
     "Switch off oscilloscope.\n\nWhile simultaneously pressing the 3 keys RUN, AUTO 50% and CURS, start "
     "the oscilloscope with the starting key. Keep pressing the 3 keys for 5s.\n\n",
     "Schalten Sie das Oszilloskop aus.\n\nHalten Sie die 3 Tasten RUN, AUTO 50% und CURS gleichzeitig "
     "gedrückt und schalten Sie das Oszilloskop mit der Einschalttaste ein. Halten Sie die 3 Tasten 5s "
     "lang gedrückt.\n\n",
     "Apague el osciloscopio.\n\nMientras pulsa simultáneamente las 3 teclas RUN, AUTO 50% y CURS, "
     "encienda el osciloscopio con la tecla de encendido. Mantenga pulsadas las 3 teclas durante 5s.\n\n",
     "Spegnere l'oscilloscopio.\n\nTenendo premuti contemporaneamente i 3 tasti RUN, AUTO 50% e CURS, "
     "accendere l'oscilloscopio con il tasto di accensione. Continuare a premere i 3 tasti per 5s.\n\n"},
    // BranchScope3
    {"Éteignez l'oscilloscope.\n\nTout en appuyant simultanément sur les 2 touches TRIG et MEAS, allumez "
     "l'oscilloscope avec la touche de mise en marche. Maintenez les 2 touches enfoncées pendant 5s.\n\n",
     "Switch off oscilloscope.\n\nWhile simultaneously pressing the 2 keys TRIG and MEAS, start the "
     "oscilloscope with the starting key. Keep pressing the 2 keys for 5s.\n\n",
     "Schalten Sie das Oszilloskop aus.\n\nHalten Sie die 2 Tasten TRIG und MEAS gleichzeitig gedrückt "
     "und schalten Sie das Oszilloskop mit der Einschalttaste ein. Halten Sie die 2 Tasten 5s lang "
     "gedrückt.\n\n",
     "Apague el osciloscopio.\n\nMientras pulsa simultáneamente las 2 teclas TRIG y MEAS, encienda el "
     "osciloscopio con la tecla de encendido. Mantenga pulsadas las 2 teclas durante 5s.\n\n",
     "Spegnere l'oscilloscopio.\n\nTenendo premuti contemporaneamente i 2 tasti TRIG e MEAS, accendere "
     "l'oscilloscopio con il tasto di accensione. Continuare a premere i 2 tasti per 5s.\n\n"},
    // BranchScope4
    {"Éteignez l'oscilloscope.\n\nTout en appuyant simultanément sur les 3 touches RUN, AUTO 50% et "
     "DIAGRAM, allumez l'oscilloscope avec la touche de mise en marche. Maintenez les 3 touches enfoncées "
     "pendant 5s.\n\n",
     "Switch off oscilloscope.\n\nWhile simultaneously pressing the 3 keys RUN, AUTO 50% and DIAGRAM, "
     "start the oscilloscope with the starting key. Keep pressing the 3 keys for 5s.\n\n",
     "Schalten Sie das Oszilloskop aus.\n\nHalten Sie die 3 Tasten RUN, AUTO 50% und DIAGRAM gleichzeitig "
     "gedrückt und schalten Sie das Oszilloskop mit der Einschalttaste ein. Halten Sie die 3 Tasten 5s "
     "lang gedrückt.\n\n",
     "Apague el osciloscopio.\n\nMientras pulsa simultáneamente las 3 teclas RUN, AUTO 50% y DIAGRAM, "
     "encienda el osciloscopio con la tecla de encendido. Mantenga pulsadas las 3 teclas durante 5s.\n\n",
     "Spegnere l'oscilloscopio.\n\nTenendo premuti contemporaneamente i 3 tasti RUN, AUTO 50% e DIAGRAM, "
     "accendere l'oscilloscopio con il tasto di accensione. Continuare a premere i 3 tasti per 5s.\n\n"},
    // Instruc
    {"L'écran de l'oscilloscope doit rester éteint, le message \"Please send file\" doit apparaître dans "
     "la fenêtre du programme.\n\nLe voyant doit passer au vert avec le message \"Boot: On\". \n\nSi le "
     "voyant reste rouge, recommencez l'opération.\n\nAppuyez ensuite sur OK pour continuer.",
     "The oscilloscope screen must remain off, the message \"Please send file\" must appear in the "
     "programme window.\n\nThe indicator light must switch to green with the message \"Boot: On\". \n\nIf "
     "the indicator light remains red, repeat the operation.\n\nThen press OK to continue.",
     "Der Bildschirm des Oszilloskops muss dunkel bleiben, die Meldung \"Please send file\" muss im "
     "Programmfenster erscheinen.\n\nDie Anzeigeleuchte muss mit der Meldung \"Boot: On\" auf Grün "
     "wechseln. \n\nBleibt die Anzeigeleuchte rot, wiederholen Sie den Vorgang.\n\nDrücken Sie dann OK, um "
     "fortzufahren.",
     "La pantalla del osciloscopio debe permanecer apagada y el mensaje \"Please send file\" debe aparecer "
     "en la ventana del programa.\n\nEl indicador luminoso debe ponerse verde con el mensaje \"Boot: On\". "
     "\n\nSi el indicador permanece rojo, repita la operación.\n\nA continuación pulse OK para continuar.",
     "Lo schermo dell'oscilloscopio deve rimanere spento, il messaggio \"Please send file\" deve comparire "
     "nella finestra del programma.\n\nLa spia deve diventare verde con il messaggio \"Boot: On\". \n\nSe "
     "la spia rimane rossa, ripetere l'operazione.\n\nQuindi premere OK per continuare."},
    // Instruc2
    {"L'écran de l'oscilloscope doit afficher 'BOOTLOAD', le message \"Please send '.hex' file\" doit "
     "apparaître dans la fenêtre du programme.\n\nLe voyant doit passer au vert avec le message \"Boot: "
     "On\". \n\nSi le voyant reste rouge, recommencez l'opération.\nSi le message est : \"Please send "
     "'.bin' file\", appuyez de nouveau simultanément sur les 3 touches.\n\nAppuyez ensuite sur OK pour "
     "continuer.",
     "The oscilloscope screen must display 'BOOTLOAD', the message \"Please send '.hex' file\" must appear "
     "in the programme window.\n\nThe indicator light must switch to green with the message \"Boot: On\". "
     "\n\nIf the indicator light remains red, repeat the operation.\nIf the message is: \"Please send "
     "'.bin' file\", press again the 3 keys simultaneously.\n\nThen press OK to continue.",
     "Der Bildschirm des Oszilloskops muss 'BOOTLOAD' anzeigen, die Meldung \"Please send '.hex' file\" "
     "muss im Programmfenster erscheinen.\n\nDie Anzeigeleuchte muss mit der Meldung \"Boot: On\" auf Grün "
     "wechseln. \n\nBleibt die Anzeigeleuchte rot, wiederholen Sie den Vorgang.\nLautet die Meldung "
     "\"Please send '.bin' file\", drücken Sie die 3 Tasten erneut gleichzeitig.\n\nDrücken Sie dann OK, "
     "um fortzufahren.",
     "La pantalla del osciloscopio debe mostrar 'BOOTLOAD' y el mensaje \"Please send '.hex' file\" debe "
     "aparecer en la ventana del programa.\n\nEl indicador luminoso debe ponerse verde con el mensaje "
     "\"Boot: On\". \n\nSi el indicador permanece rojo, repita la operación.\nSi el mensaje es: \"Please "
     "send '.bin' file\", vuelva a pulsar simultáneamente las 3 teclas.\n\nA continuación pulse OK para "
     "continuar.",
     "Lo schermo dell'oscilloscopio deve visualizzare 'BOOTLOAD', il messaggio \"Please send '.hex' file\" "
     "deve comparire nella finestra del programma.\n\nLa spia deve diventare verde con il messaggio "
     "\"Boot: On\". \n\nSe la spia rimane rossa, ripetere l'operazione.\nSe il messaggio è: \"Please send "
     "'.bin' file\", premere di nuovo contemporaneamente i 3 tasti.\n\nQuindi premere OK per continuare."},
    // Instruc3: the handheld's boot loader (two keys, an .elf image) in every language.
    {"L'écran de l'oscilloscope doit afficher 'Quillaven Bootloader'.\n\nLe voyant doit passer au vert "
     "avec le message \"Boot : On\". \n\nSi le voyant reste rouge, recommencez l'opération.\n\nAppuyez "
     "ensuite sur OK pour continuer.",
     "The oscilloscope screen must display 'Quillaven Bootloader'.\n\nThe indicator light must switch to "
     "green with the message \"Boot : On\". \n\nIf the indicator light remains red, repeat the "
     "operation.\n\nThen press OK to continue.",
     "Der Bildschirm des Oszilloskops muss 'Quillaven Bootloader' anzeigen.\n\nDie Anzeigeleuchte muss mit "
     "der Meldung \"Boot : On\" auf Grün wechseln. \n\nBleibt die Anzeigeleuchte rot, wiederholen Sie den "
     "Vorgang.\n\nDrücken Sie dann OK, um fortzufahren.",
     "La pantalla del osciloscopio debe mostrar 'Quillaven Bootloader'.\n\nEl indicador luminoso debe "
     "ponerse verde con el mensaje \"Boot : On\". \n\nSi el indicador permanece rojo, repita la "
     "operación.\n\nA continuación pulse OK para continuar.",
     "Lo schermo dell'oscilloscopio deve visualizzare 'Quillaven Bootloader'.\n\nLa spia deve diventare "
     "verde con il messaggio \"Boot : On\". \n\nSe la spia rimane rossa, ripetere l'operazione.\n\nQuindi "
     "premere OK per continuare."},
    // ErreurCOM
    {"Communication impossible. Aucun oscilloscope détecté.",
     "Impossible to communicate. No oscilloscope detected.",
     "Kommunikation nicht möglich. Kein Oszilloskop erkannt.",
     "Comunicación imposible. No se ha detectado ningún osciloscopio.",
     "Comunicazione impossibile. Nessun oscilloscopio rilevato."},
    // ErreurBoot
    {"Le programme de Boot n'a pas démarré correctement.", "The Boot programme did not start correctly.",
     "Das Boot-Programm wurde nicht korrekt gestartet.", "El programa de Boot no se inició correctamente.",
     "Il programma di Boot non si è avviato correttamente."},
    // ErreurModel
    {"Modèle d'oscilloscope incompatible avec cette version.",
     "Incompatible model of oscilloscope with this version.",
     "Oszilloskopmodell mit dieser Version nicht kompatibel.",
     "Modelo de osciloscopio incompatible con esta versión.",
     "Modello di oscilloscopio non compatibile con questa versione."},
    // ErreurTransfert
    {"\nTransfert interrompu ...\n", "\nTransfer interrupted ...\n", "\nÜbertragung abgebrochen ...\n",
     "\nTransferencia interrumpida ...\n", "\nTrasferimento interrotto ...\n"},
}};

static_assert(kTexts.size() == static_cast<std::size_t>(TextId::ErreurTransfert) + 1);

int languageIndex(int langue) {
    return langue >= 0 && langue < kLanguageCount ? langue : 1;
}

} // namespace

std::string_view text(TextId id, int langue) {
    return kTexts[static_cast<std::size_t>(id)][static_cast<std::size_t>(languageIndex(langue))];
}

std::string_view supportAddress(int langue) {
    return languageIndex(langue) == 0 ? "support@korval-instruments.fr" : "support@korval-instruments.com";
}

std::string windowTitle() {
    return fmt::format(fmt::runtime(fixed::kTitleFormat), fixed::kLoaderVersion);
}

std::string bootOnText(std::string_view portName) {
    return fmt::format("Boot : On - {} detected", portName);
}

} // namespace vk::loader
