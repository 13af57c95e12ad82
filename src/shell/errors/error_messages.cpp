#include "shell/errors/error_messages.h"

namespace vk::shell {

const LocalText titre_erreur{{"Erreur", "Error", "Fehler", "Error", "Errore"}};

// clang-format off
const std::array<LocalText, kErrorMessageCount> erreur{{
    // 0
    {{"Fichier VKDORAN.INI introuvable",
      "File VKDORAN.INI not found",
      "Datei VKDORAN.INI nicht gefunden",
      "Archivo VKDORAN.INI no encontrado",
      "File VKDORAN.INI non trovato"}},
    // 1
    {{"Impossible d'ouvrir plus de fenêtres",
      "Cannot open more Windows",
      "Es können keine weiteren Fenster geöffnet werden",
      "No se pueden abrir más ventanas",
      "Impossibile aprire altre finestre"}},
    // 2
    {{"Icône de la barre d'outils introuvable",
      "Toolbar icon not found",
      "Symbol der Symbolleiste nicht gefunden",
      "Icono de la barra de herramientas no encontrado",
      "Icona della barra degli strumenti non trovata"}},
    // 3
    {{"Type de fichier invalide",
      "Invalid file type",
      "Ungültiger Dateityp",
      "Tipo de archivo no válido",
      "Tipo di file non valido"}},
    // 4
    {{"Aucun graphe sélectionné",
      "No graph selected",
      "Kein Diagramm ausgewählt",
      "Ningún gráfico seleccionado",
      "Nessun grafico selezionato"}},
    // 5
    {{"Type de graphe invalide",
      "Invalid graph type",
      "Ungültiger Diagrammtyp",
      "Tipo de gráfico no válido",
      "Tipo di grafico non valido"}},
    // 6
    {{"Seulement 4 courbes par graphe\nOuvrez un nouveau graphe",
      "Only 4 waveforms per graph\nOpen new graph",
      "Nur 4 Kurven pro Diagramm\nÖffnen Sie ein neues Diagramm",
      "Sólo 4 curvas por gráfico\nAbra un nuevo gráfico",
      "Solo 4 tracce per grafico\nAprire un nuovo grafico"}},
    // 7
    {{"Format de fichier invalide",
      "Invalid format file",
      "Ungültiges Dateiformat",
      "Formato de archivo no válido",
      "Formato del file non valido"}},
    // 8
    {{"Les deux courbes sont incompatibles.",
      "The two curves are incompatible.",
      "Die beiden Kurven sind nicht kompatibel.",
      "Las dos curvas son incompatibles.",
      "Le due curve sono incompatibili."}},
    // 9
    {{"Impossible de lancer EXCEL",
      "Cannot launch EXCEL",
      "EXCEL kann nicht gestartet werden",
      "No se puede iniciar EXCEL",
      "Impossibile avviare EXCEL"}},
    // 10
    {{"Répertoire de travail introuvable",
      "Working directory not found",
      "Arbeitsverzeichnis nicht gefunden",
      "Directorio de trabajo no encontrado",
      "Cartella di lavoro non trovata"}},
    // 11
    {{"Erreur de protocole TCP/IP.\nVérifiez que ce protocole est correctement géré.",
      "TCP/IP protocol error.\nCheck that this protocol is handled correctly.",
      "TCP/IP-Protokollfehler.\nPrüfen Sie, ob dieses Protokoll korrekt unterstützt wird.",
      "Error de protocolo TCP/IP.\nCompruebe que este protocolo se gestiona correctamente.",
      "Errore di protocollo TCP/IP.\nVerificare che questo protocollo sia gestito correttamente."}},
    // 12
    {{"Erreur d'écriture dans EXCEL",
      "Error writing to EXCEL",
      "Fehler beim Schreiben in EXCEL",
      "Error al escribir en EXCEL",
      "Errore di scrittura in EXCEL"}},
    // 13
    {{"L'appareil doit être en mode oscilloscope pour exécuter cette commande.",
      "The instrument must be in oscilloscope mode to do this command.",
      "Das Gerät muss sich für diesen Befehl im Oszilloskop-Modus befinden.",
      "El instrumento debe estar en modo osciloscopio para ejecutar este comando.",
      "Lo strumento deve essere in modalità oscilloscopio per eseguire questo comando."}},
    // 14
    {{"Aucune courbe dans ce graphe",
      "No waveform in this graph",
      "Keine Kurve in diesem Diagramm",
      "No hay ninguna curva en este gráfico",
      "Nessuna traccia in questo grafico"}},
    // 15
    {{"Le nom de fichier doit comporter 8 caractères",
      "Filename must be 8 characters long",
      "Der Dateiname muss 8 Zeichen lang sein",
      "El nombre de archivo debe tener 8 caracteres",
      "Il nome del file deve essere di 8 caratteri"}},
    // 16
    {{"Deux courbes sont nécessaires pour cette fonction",
      "Two waveforms required for this function",
      "Für diese Funktion sind zwei Kurven erforderlich",
      "Se necesitan dos curvas para esta función",
      "Per questa funzione sono necessarie due tracce"}},
    // 17
    {{"Attention !  EXCEL va être fermé",
      "Warning !  EXCEL will be closed",
      "Achtung!  EXCEL wird geschlossen",
      "¡Atención!  EXCEL se cerrará",
      "Attenzione!  EXCEL verrà chiuso"}},
    // 18
    {{"Aucun fichier trouvé",
      "No file found",
      "Keine Datei gefunden",
      "No se ha encontrado ningún archivo",
      "Nessun file trovato"}},
    // 19
    {{"Nom de fichier incorrect",
      "Bad Filename",
      "Ungültiger Dateiname",
      "Nombre de archivo incorrecto",
      "Nome del file non valido"}},
    // 20
    {{"Communication invalide (Time Out : pas de réponse).\n"
      "Vérifiez les câbles, les réglages et le type de liaison (RS232, Ethernet, ...).",
      "Invalid communication (Time Out : no response).\n"
      "Check the cables, the settings and the type of connection (RS232, Ethernet, ...).",
      "Ungültige Kommunikation (Zeitüberschreitung: keine Antwort).\n"
      "Prüfen Sie die Kabel, die Einstellungen und die Verbindungsart (RS232, Ethernet, ...).",
      "Comunicación no válida (Time Out: sin respuesta).\n"
      "Compruebe los cables, la configuración y el tipo de conexión (RS232, Ethernet, ...).",
      "Comunicazione non valida (Time Out: nessuna risposta).\n"
      "Controllare i cavi, le impostazioni e il tipo di collegamento (RS232, Ethernet, ...)."}},
    // 21
    {{"Source de la courbe introuvable",
      "Waveform source not found",
      "Kurvenquelle nicht gefunden",
      "Fuente de la curva no encontrada",
      "Sorgente della traccia non trovata"}},
    // 22
    {{"Aucune courbe dans la mémoire tampon",
      "No waveform in the buffer",
      "Keine Kurve im Zwischenspeicher",
      "No hay ninguna curva en el búfer",
      "Nessuna traccia nel buffer"}},
    // 23
    {{"Erreur d'ouverture du fichier",
      "Error openning file",
      "Fehler beim Öffnen der Datei",
      "Error al abrir el archivo",
      "Errore di apertura del file"}},
    // 24
    {{"Erreur d'écriture du fichier ",
      "Error writing file ",
      "Fehler beim Schreiben der Datei ",
      "Error al escribir el archivo ",
      "Errore di scrittura del file "}},
    // 25
    {{"Erreur d'interprétation de la réponse",
      "Error interpreting response",
      "Fehler beim Auswerten der Antwort",
      "Error al interpretar la respuesta",
      "Errore di interpretazione della risposta"}},
    // 26
    {{"Voie non active",
      "Channel not active",
      "Kanal nicht aktiv",
      "Canal no activo",
      "Canale non attivo"}},
    // 27
    {{"Impossible d'exécuter cette commande",
      "Impossible to do this command",
      "Dieser Befehl kann nicht ausgeführt werden",
      "Imposible ejecutar este comando",
      "Impossibile eseguire questo comando"}},
    // 28
    {{"Fichier existant",
      "Existing file",
      "Datei bereits vorhanden",
      "Archivo existente",
      "File esistente"}},
    // 29
    {{"Aucune voie active",
      "No chanel enabled",
      "Kein Kanal aktiviert",
      "Ningún canal activado",
      "Nessun canale attivato"}},
    // 30
    {{"Mémoire de l'oscilloscope pleine",
      "Memory full on oscilloscope",
      "Speicher des Oszilloskops voll",
      "Memoria del osciloscopio llena",
      "Memoria dell'oscilloscopio piena"}},
    // 31
    {{"Le nom de fichier ne doit pas dépasser 15 caractères (28 pour le Pavona IV).",
      "Filename must not be 15 characters long (28 for Pavona IV).",
      "Der Dateiname darf höchstens 15 Zeichen lang sein (28 beim Pavona IV).",
      "El nombre de archivo no debe superar los 15 caracteres (28 para el Pavona IV).",
      "Il nome del file non deve superare i 15 caratteri (28 per il Pavona IV)."}},
    // 32
    {{"Cette adresse IP ne répond pas.",
      "This IP address is not responding.",
      "Diese IP-Adresse antwortet nicht.",
      "Esta dirección IP no responde.",
      "Questo indirizzo IP non risponde."}},
    // 33
    {{"Le serveur FTP ne peut pas être lancé. Un serveur FTP est peut-être déjà actif ?",
      "The FTP server cannot be launched. Maybe an FTP server is already activated ?",
      "Der FTP-Server kann nicht gestartet werden. Ist vielleicht bereits ein FTP-Server aktiv?",
      "No se puede iniciar el servidor FTP. ¿Quizás ya hay un servidor FTP activo?",
      "Impossibile avviare il server FTP. Forse un server FTP è già attivo?"}},
    // 34
    {{"Darvolin ne peut pas être lancé. Vérifiez que JAVA est correctement installé sur l'ordinateur.",
      "Darvolin cannot be launched. Check if JAVA is correctly installed on the computer.",
      "Darvolin kann nicht gestartet werden. Prüfen Sie, ob JAVA auf dem Computer korrekt installiert ist.",
      "No se puede iniciar Darvolin. Compruebe que JAVA está correctamente instalado en el ordenador.",
      "Impossibile avviare Darvolin. Verificare che JAVA sia installato correttamente sul computer."}},
    // 35
    {{"Une configuration ne peut pas être exportée si le panneau Contrôle est actif.",
      "A setup cannot be exported if the Control panel is active.",
      "Eine Einstellung kann nicht exportiert werden, solange das Steuerfeld aktiv ist.",
      "No se puede exportar una configuración si el panel de control está activo.",
      "Non è possibile esportare una configurazione se il pannello di controllo è attivo."}},
    // 36
    {{"Fichier vide",
      "Empty file",
      "Leere Datei",
      "Archivo vacío",
      "File vuoto"}},
}};
// clang-format on

} // namespace vk::shell
