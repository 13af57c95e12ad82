#include "instrument/setup_view/setup_texts.h"

namespace vk::instrument::setup_view {

std::string_view pick(std::span<const std::string_view> list, long long index) {
    return index >= 0 && index < static_cast<long long>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                                     : kUnknownValue;
}

namespace label {
const Label modeScope{{"MODE :", "MODE :", "MODUS :", "MODO :", "MODO :"}};
const Label modeVer{
    {"MODE VERTICAL :", "VERTICAL MODE :", "VERTIKALMODUS :", "MODO VERTICAL :", "MODO VERTICALE :"}};
const Label trace_Etat{
    {"Trace/Etat :", "Trace/State :", "Kurve/Zustand :", "Traza/Estado :", "Traccia/Stato :"}};
const Label traceEtat{{"Trace :", "Trace :", "Kurve :", "Traza :", "Traccia :"}};
const Label ampli{
    {"Amplitude/Div :", "Amplitude/Div :", "Amplitude/Div :", "Amplitud/Div :", "Ampiezza/Div :"}};
const Label decad{{"Décalage :", "Offset :", "Offset :", "Desplazamiento :", "Offset :"}};
const Label coupl{{"Couplage :", "Coupling :", "Kopplung :", "Acoplamiento :", "Accoppiamento :"}};
const Label limit{{"Limite BP :", "BW_limit :", "BB-Grenze :", "Límite AB :", "Limite BP :"}};
const Label modeHor{
    {"BASE DE TEMPS :", "TIME BASE :", "ZEITBASIS :", "BASE DE TIEMPOS :", "BASE DEI TEMPI :"}};
const Label baseTime{
    {"Base de temps :", "Timebase :", "Zeitbasis :", "Base de tiempos :", "Base dei tempi :"}};
const Label baseA{{"Base de temps :", "Timebase :", "Zeitbasis :", "Base de tiempos :", "Base dei tempi :"}};
const Label base_A{
    {"Base de temps A :", "Timebase A :", "Zeitbasis A :", "Base de tiempos A :", "Base dei tempi A :"}};
const Label baseB{
    {"Base de temps B :", "Timebase B :", "Zeitbasis B :", "Base de tiempos B :", "Base dei tempi B :"}};
const Label delap{{"Retard :", "Run after Delay :", "Verzögerung :", "Retardo :", "Ritardo :"}};
const Label declenc{{"DECLENCHEMENT :", "TRIGGER :", "TRIGGER :", "DISPARO :", "TRIGGER :"}};
const Label modes{{"Mode :", "Mode :", "Modus :", "Modo :", "Modo :"}};
const Label srdec{
    {"Source décl. :", "Trigger Source :", "Triggerquelle :", "Fuente disparo :", "Sorgente trigger :"}};
const Label ptdec{
    {"Pente décl. :", "Trigger Slope :", "Triggerflanke :", "Pendiente disparo :", "Pendenza trigger :"}};
const Label nidec{
    {"Niveau décl. :", "Trigger Level :", "Triggerpegel :", "Nivel disparo :", "Livello trigger :"}};
const Label compt{{"Comptage :", "Delay Count :", "Zählung :", "Cuenta :", "Conteggio :"}};
const Label stand{{"Standard :", "Standard :", "Norm :", "Estándar :", "Standard :"}};
const Label ligne{{"Ligne :", "Line :", "Zeile :", "Línea :", "Linea :"}};
const Label trame{{"Trame :", "Field :", "Halbbild :", "Campo :", "Semiquadro :"}};
const Label polar{{"Polarité :", "Polarity :", "Polarität :", "Polaridad :", "Polarità :"}};
const Label sonde{{"Sonde :", "Probe :", "Tastkopf :", "Sonda :", "Sonda :"}};
const Label inver{{"Inversion :", "Invert :", "Invertiert :", "Inversión :", "Inversione :"}};
const Label acqui{{"ACQUISITION :", "ACQUISITION :", "ERFASSUNG :", "ADQUISICIÓN :", "ACQUISIZIONE :"}};
const Label taill{{"Taille acq. :", "Acq size :", "Erfassungsgröße :", "Tamaño adq. :", "Dim. acq. :"}};
const Label envel{{"Enveloppe :", "Envelope :", "Hüllkurve :", "Envolvente :", "Inviluppo :"}};
const Label posfen{{"Pos. mém. :", "Mem. pos. :", "Speicherpos. :", "Pos. mem. :", "Pos. mem. :"}};
const Label bdtva{{"B. temps choisie :", "T. base selected :", "Gewählte Zeitbasis :",
                   "Base tiempos elegida :", "Base tempi scelta :"}};
const Label srceX{{"Source X :", "X source :", "X-Quelle :", "Fuente X :", "Sorgente X :"}};
const Label srceY{{"Source Y :", "Y source :", "Y-Quelle :", "Fuente Y :", "Sorgente Y :"}};
const Label foncSpe{{"FONCTIONS SPECIALES :", "SPECIAL FUNCTIONS :", "SONDERFUNKTIONEN :",
                     "FUNCIONES ESPECIALES :", "FUNZIONI SPECIALI :"}};
const Label foncMat{{"FONCTION MATHEMATIQUE :", "MATHEMATICAL FUNCTION :", "MATHEMATISCHE FUNKTION :",
                     "FUNCIÓN MATEMÁTICA :", "FUNZIONE MATEMATICA :"}};
const Label fenet{{"Fenêtre :", "Window :", "Fenster :", "Ventana :", "Finestra :"}};
const Label nifen{{"Niveau aux. :", "Aux. Trig. Level :", "Hilfspegel :", "Nivel aux. :", "Livello aus. :"}};
const Label srqua{{"Source qualif. :", "Qualifier Source :", "Qualifier-Quelle :", "Fuente calif. :",
                   "Sorgente qualif. :"}};
const Label ptqua{{"Pente qualif. :", "Qualifier Slope :", "Qualifier-Flanke :", "Pendiente calif. :",
                   "Pendenza qualif. :"}};
const Label niqua{
    {"Niveau qualif. :", "Qualifier Level :", "Qualifier-Pegel :", "Nivel calif. :", "Livello qualif. :"}};
const Label delav{
    {"Retard :", "Delay Time :", "Verzögerungszeit :", "Tiempo de retardo :", "Tempo di ritardo :"}};
const Label srcom{
    {"Source compteur :", "Counter Source :", "Zählerquelle :", "Fuente contador :", "Sorgente contatore :"}};
const Label ptcom{{"Pente compteur :", "Counter Slope :", "Zählerflanke :", "Pendiente contador :",
                   "Pendenza contatore :"}};
const Label nicom{
    {"Niveau compteur :", "Counter Level :", "Zählerpegel :", "Nivel contador :", "Livello contatore :"}};
} // namespace label

const Words<2> cmdActif{
    {"repos", "actif", "off", "on", "aus", "ein", "inactivo", "activo", "inattivo", "attivo"}};
const Words<2> cmdOn_Off{{"non", "oui", "off", "on", "aus", "ein", "no", "sí", "no", "sì"}};
const Words<2> cmdPente{
    {"montant", "descend.", "up", "down", "steigend", "fallend", "subida", "bajada", "salita", "discesa"}};
const Words<2> cmdTrame{
    {"IMPAIRE", "PAIRE", "ODD", "EVEN", "UNGERADE", "GERADE", "IMPAR", "PAR", "DISPARI", "PARI"}};
const Words<2> numer{{"Analogique", "Numérique", "Analog", "Digital", "Analog", "Digital", "Analógico",
                      "Digital", "Analogico", "Digitale"}};
const Words<4> cmdBW{{"non",    "15MHz", "1.5MHz", "5kHz",   "off",    "15MHz", "1.5MHz",
                      "5kHz",   "aus",   "15MHz",  "1.5MHz", "5kHz",   "no",    "15MHz",
                      "1.5MHz", "5kHz",  "no",     "15MHz",  "1.5MHz", "5kHz"}};
const Words<4> cmdTrigg{{"auto", "déclenché",  "monocoup", "c-c", "auto", "triggered", "single", "p-p",
                         "auto", "getriggert", "einzeln",  "SS",  "auto", "disparado", "único",  "p-p",
                         "auto", "triggerato", "singolo",  "p-p"}};
const Words<6> cmdSelectTrig{{"Front",  "Pulse",   "Délai",       "Comptage",  "TV", "Secteur",
                              "Edge",   "Pulse",   "Delay",       "Count",     "TV", "Line",
                              "Flanke", "Puls",    "Verzögerung", "Zählung",   "TV", "Netz",
                              "Flanco", "Pulso",   "Retardo",     "Cuenta",    "TV", "Red",
                              "Fronte", "Impulso", "Ritardo",     "Conteggio", "TV", "Rete"}};
const Words<4> cmdSigne{{"repos", "+", "-",  "*", "off", "+", "-",  "*", "aus", "+",
                         "-",     "*", "no", "+", "-",   "*", "no", "+", "-",   "*"}};
const Words<4> cmdMode{
    {"front",  "retard->décl",  "comptage->décl",  "tv", "edge",   "delay->trig",   "count->trig",  "tv",
     "Flanke", "Verz.->Trig",   "Zähl.->Trig",     "tv", "flanco", "retardo->disp", "cuenta->disp", "tv",
     "fronte", "ritardo->trig", "conteggio->trig", "tv"}};
const Words<10> cmdVoie{{"V1", "V2", "V3", "V4", "SECT", "M1", "M2", "M3", "M4", "SECT",
                         "C1", "C2", "C3", "C4", "LINE", "M1", "M2", "M3", "M4", "LINE",
                         "C1", "C2", "C3", "C4", "LINE", "M1", "M2", "M3", "M4", "LINE",
                         "C1", "C2", "C3", "C4", "LINE", "M1", "M2", "M3", "M4", "LINE",
                         "C1", "C2", "C3", "C4", "LINE", "M1", "M2", "M3", "M4", "LINE"}};

} // namespace vk::instrument::setup_view
