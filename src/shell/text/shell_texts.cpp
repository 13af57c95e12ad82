#include "shell/text/shell_texts.h"

namespace vk::shell::texts {

const PairTable noYes{{"Non", "Oui", "No", "Yes", "Nein", "Ja", "No", "Sí", "No", "Sì"}};

const LocalText quit{{"Quitter", "Quit", "Beenden", "Salir", "Esci"}};
const LocalText communicationTitle{
    {"Communication", "Communication", "Kommunikation", "Comunicación", "Comunicazione"}};
const LocalText connectQuestion{
    {"Voulez-vous communiquer avec un oscilloscope ?", "Do you want communicate with an oscilloscope ?",
     "Möchten Sie mit einem Oszilloskop kommunizieren?", "¿Desea comunicarse con un osciloscopio?",
     "Desidera comunicare con un oscilloscopio?"}};
const LocalText quitQuestion{
    {"Voulez-vous vraiment quitter VK-DORAN ?\n", "Are you sure you want to quit VK-DORAN ?\n",
     "Möchten Sie VK-DORAN wirklich beenden?\n", "¿Está seguro de que desea salir de VK-DORAN?\n",
     "Vuole davvero uscire da VK-DORAN?\n"}};

const LocalText remoteViewerQuestion{{"Lancer la visualisation à distance reçue de l'oscilloscope {} ?",
                                      "Run the remote viewer received from the oscilloscope {} ?",
                                      "Die vom Oszilloskop {} empfangene Fernanzeige starten?",
                                      "¿Ejecutar el visor remoto recibido del osciloscopio {}?",
                                      "Avviare il visualizzatore remoto ricevuto dall'oscilloscopio {}?"}};

const LocalText graph{{"Graphe", "Graph", "Diagramm", "Gráfico", "Grafico"}};
const LocalText insertedText{{"texte", "text", "Text", "texto", "testo"}};

const LocalText openTitle{{"Ouvrir", "Open", "Öffnen", "Abrir", "Apri"}};
const LocalText saveTitle{{"Enregistrer", "Save", "Speichern", "Guardar", "Salva"}};
const LocalText replaceQuestion{{"Le fichier existe déjà !   Remplacer le fichier existant ?\n",
                                 "File already exists !   Replace existing file ?\n",
                                 "Die Datei existiert bereits!   Vorhandene Datei ersetzen?\n",
                                 "¡El archivo ya existe!   ¿Reemplazar el archivo existente?\n",
                                 "Il file esiste già!   Sostituire il file esistente?\n"}};

const LocalText selectionHeading{
    {"Sélection et format des courbes à enregistrer", "Selection and format of waveform to be saved",
     "Auswahl und Format der zu speichernden Kurven", "Selección y formato de las curvas a guardar",
     "Selezione e formato delle tracce da salvare"}};
const LocalText waveform{{"Courbe", "Waveform", "Kurve", "Curva", "Traccia"}};
const LocalText allWaveforms{
    {"Toutes les courbes", "All Waveforms", "Alle Kurven", "Todas las curvas", "Tutte le tracce"}};
const LocalText formatCaption{{"Format", "Format", "Format", "Formato", "Formato"}};
const LocalText binaryWord{{"Binaire", "Binary", "Binär", "Binario", "Binario"}};
const LocalText textWord{{"Texte", "Text", "Text", "Texto", "Testo"}};

const std::array<LocalText, 3> fileKinds{{
    {{"Courbe", "Waveforn", "Kurve", "Curva", "Traccia"}},
    {{"Configuration", "Setup", "Einstellungen", "Configuración", "Configurazione"}},
    {{"Copie d'écran", "Screencopy", "Bildschirmkopie", "Copia de pantalla", "Copia schermo"}},
}};
const LocalText image{{"Image", "Image", "Grafik", "Imagen", "Immagine"}};
const LocalText expli{{"Entrez un nom de fichier pour l'enregistrement", "Enter a filename to save in a file",
                       "Dateinamen zum Speichern eingeben", "Introduzca un nombre de archivo para guardar",
                       "Inserire un nome di file per salvare"}};
const LocalText viewerMenuTitle{{"Fichier", "File", "Datei", "Archivo", "File"}};
const std::array<LocalText, 4> viewerMenuItems{{
    {{"Copier", "Copy", "Kopieren", "Copiar", "Copia"}},
    {{"Enregistrer", "Save", "Speichern", "Guardar", "Salva"}},
    {{"Imprimer", "Print", "Drucken", "Imprimir", "Stampa"}},
    {{"__Quitter", "E__xit", "__Beenden", "__Salir", "__Esci"}},
}};
const LocalText persistence{{"Persistance", "Persistence", "Nachleuchten", "Persistencia", "Persistenza"}};
const LocalText function{{"Fonction", "Function", "Funktion", "Función", "Funzione"}};

const std::array<LocalText, 5> tabPages{{
    {{"Fichier", "File", "Datei", "Archivo", "File"}},
    {{"Edition", "Edit", "Bearbeiten", "Edición", "Modifica"}},
    {{"Options", "Options", "Optionen", "Opciones", "Opzioni"}},
    {{"Affichage", "Display", "Anzeige", "Visualización", "Visualizza"}},
    {{"Aide", "Help", "Hilfe", "Ayuda", "Aiuto"}},
}};

const std::array<LocalText, 7> fileTabButtons{{
    {{"Nouveau", "New", "Neu", "Nuevo", "Nuovo"}},
    {{"Ouvrir", "Open", "Öffnen", "Abrir", "Apri"}},
    {{"Enregistrer", "Save", "Speichern", "Guardar", "Salva"}},
    {{"Fermer", "Close", "Schließen", "Cerrar", "Chiudi"}},
    {{"Importer", "Import", "Importieren", "Importar", "Importa"}},
    {{"Exporter", "Export", "Exportieren", "Exportar", "Esporta"}},
    {{"Imprimer", "Print", "Drucken", "Imprimir", "Stampa"}},
}};

const std::array<LocalText, 4> editTabButtons{{
    {{"Couper", "Cut", "Ausschneiden", "Cortar", "Taglia"}},
    {{"Copier", "Copy", "Kopieren", "Copiar", "Copia"}},
    {{"Coller", "Paste", "Einfügen", "Pegar", "Incolla"}},
    {{"Supprimer", "Delete", "Löschen", "Borrar", "Elimina"}},
}};

const std::array<LocalText, 3> editTabTexts{{
    {{"Texte 1", "Text 1", "Text 1", "Texto 1", "Testo 1"}},
    {{"Texte 2", "Text 2", "Text 2", "Texto 2", "Testo 2"}},
    {{"Texte 3", "Text 3", "Text 3", "Texto 3", "Testo 3"}},
}};

const std::array<LocalText, 3> editTabWindow{{
    {{"Copier fenêtre", "Copy Window", "Fenster kopieren", "Copiar ventana", "Copia finestra"}},
    {{"Graphe", "Graph", "Diagramm", "Gráfico", "Grafico"}},
    {{"Renommer fenêtre", "Rename Window", "Fenster umbenennen", "Renombrar ventana", "Rinomina finestra"}},
}};

const std::array<LocalText, 4> optionsTabButtons{{
    {{"Communication", "Communication", "Kommunikation", "Comunicación", "Comunicazione"}},
    {{"Export\n vers EXCEL", "Export\n to EXCEL", "Export\n nach EXCEL", "Exportar\n a EXCEL",
      "Esporta\n in EXCEL"}},
    {{"Contrôle", "Control", "Steuerung", "Control", "Controllo"}},
    {{"Serveur FTP", "FTP server", "FTP-Server", "Servidor FTP", "Server FTP"}},
}};

const std::array<LocalText, 5> optionsTabLabels{{
    {{"Format de date", "Date format", "Datumsformat", "Formato de fecha", "Formato data"}},
    {{"Européen (jj/mm/aaaa 24H)", "European (dd/mm/yyyy 24H)", "Europäisch (TT/MM/JJJJ 24H)",
      "Europeo (dd/mm/aaaa 24H)", "Europeo (gg/mm/aaaa 24H)"}},
    {{"Américain (mm/jj/aaaa 12H)", "American (mm/dd/yyyy 12H)", "Amerikanisch (MM/TT/JJJJ 12H)",
      "Americano (mm/dd/aaaa 12H)", "Americano (mm/gg/aaaa 12H)"}},
    {{"Langue", "Language", "Sprache", "Idioma", "Lingua"}},
    {{"Sauver\nles réglages\nen quittant", "Save\nsettings\non exit",
      "Einstellungen\nbeim Beenden\nspeichern", "Guardar\nconfiguración\nal salir",
      "Salva\nimpostazioni\nall'uscita"}},
}};

const std::array<LocalText, 6> displayTabButtons{{
    {{"Grille", "Graticule", "Raster", "Retícula", "Reticolo"}},
    {{"Curseurs de\nvariation", "Variation cursors", "Messcursor", "Cursores de\nvariación",
      "Cursori di\nvariazione"}},
    {{"Couleurs", "Colours", "Farben", "Colores", "Colori"}},
    {{"Zoom +", "Zoom In", "Vergrößern", "Ampliar", "Zoom +"}},
    {{"Zoom -", "Zoom Out", "Verkleinern", "Reducir", "Zoom -"}},
    {{"Plein écran", "Full screen", "Vollbild", "Pantalla\ncompleta", "Schermo\nintero"}},
}};

const std::array<LocalText, 4> displayTabWindow{{
    {{"Fonction", "Function", "Funktion", "Función", "Funzione"}},
    {{"Cascade", "Cascade", "Überlappend", "Cascada", "Cascata"}},
    {{"Mosaïque", "Tile", "Nebeneinander", "Mosaico", "Affianca"}},
    {{"Fenêtre", "Window", "Fenster", "Ventana", "Finestra"}},
}};

const std::array<LocalText, 3> helpTabButtons{{
    {{"Rechercher", "Search", "Suchen", "Buscar", "Cerca"}},
    {{"Télécharger\nles mises à jour", "Download\nupdates", "Updates\nherunterladen",
      "Descargar\nactualizaciones", "Scarica\naggiornamenti"}},
    {{"A propos...", "About...", "Info...", "Acerca de...", "Informazioni..."}},
}};

const LocalText& statusBarControl = optionsTabButtons[2];
const PairTable connectSwitch{{"Connecter", "Déconnecter", "Connect", "Disconnect", "Verbinden", "Trennen",
                               "Conectar", "Desconectar", "Connetti", "Disconnetti"}};
const PairTable offOn{{"Non", "Oui", "Off", "On", "Aus", "Ein", "No", "Sí", "No", "Sì"}};

const std::array<const LocalText*, 9> graphContextMenu{
    &fileTabButtons[2],    &fileTabButtons[3],    &editTabWindow[0],
    &optionsTabButtons[1], &displayTabButtons[0], &displayTabButtons[1],
    &displayTabButtons[3], &displayTabButtons[4], &displayTabButtons[5],
};

} // namespace vk::shell::texts
