#include "shell/options/options_texts.h"

namespace vk::shell::options::texts {

const LanguageMajorList<4> interfaceHelp{{
    // French
    "Entrez l'adresse GPIB de l'oscilloscope.",
    "Sur l'oscilloscope :\nvitesse la plus élevée,\nprotocole matériel (RTS/CTS),\n8 bits, sans parité, 1 "
    "bit de "
    "stop.",
    "Entrez l'adresse IP de l'oscilloscope.",
    "Le pilote USB doit être installé.\nIl se trouve dans le sous-dossier \"Driver USB\" du programme.",
    // English
    "Enter GPIB adress of oscilloscope.",
    "On oscilloscope :\nhighest speed,\nhardware protocole (RTS/CTS),\n8 bits, no parity, 1 stop bit.",
    "Enter oscilloscope IP address.",
    "The USB driver must be installed.\nIt is in the sub-folder \"Driver USB\" of the program.",
    // German
    "Geben Sie die GPIB-Adresse des Oszilloskops ein.",
    "Am Oszilloskop:\nhöchste Geschwindigkeit,\nHardware-Protokoll (RTS/CTS),\n8 Bit, keine Parität, 1 "
    "Stoppbit.",
    "Geben Sie die IP-Adresse des Oszilloskops ein.",
    "Der USB-Treiber muss installiert sein.\nEr befindet sich im Unterordner \"Driver USB\" des Programms.",
    // Spanish
    "Introduzca la dirección GPIB del osciloscopio.",
    "En el osciloscopio:\nvelocidad máxima,\nprotocolo hardware (RTS/CTS),\n8 bits, sin paridad, 1 bit de "
    "parada.",
    "Introduzca la dirección IP del osciloscopio.",
    "El controlador USB debe estar instalado.\nSe encuentra en la subcarpeta \"Driver USB\" del programa.",
    // Italian
    "Inserire l'indirizzo GPIB dell'oscilloscopio.",
    "Sull'oscilloscopio:\nvelocità massima,\nprotocollo hardware (RTS/CTS),\n8 bit, nessuna parità, 1 bit di "
    "stop.",
    "Inserire l'indirizzo IP dell'oscilloscopio.",
    "Il driver USB deve essere installato.\nSi trova nella sottocartella \"Driver USB\" del programma.",
}};

const LocalText address{{"Adresse", "Address", "Adresse", "Dirección", "Indirizzo"}};
const LocalText communicationType{{"Type de communication", "Type of communication", "Kommunikationsart",
                                   "Tipo de comunicación", "Tipo di comunicazione"}};
const LocalText pcAddress{
    {"Adresse du PC : ", "PC address : ", "PC-Adresse : ", "Dirección del PC : ", "Indirizzo del PC : "}};
const LocalText noAddress{
    {"Pas d'adresse", "No address", "Keine Adresse", "Sin dirección", "Nessun indirizzo"}};
const LocalText attention{{"Attention !", "Warning !", "Achtung !", "¡Atención!", "Attenzione !"}};
const LocalText continueQuestion{{"Voulez-vous continuer ?", "Do you want to continue ?",
                                  "Möchten Sie fortfahren?", "¿Desea continuar?", "Vuole continuare?"}};

} // namespace vk::shell::options::texts
