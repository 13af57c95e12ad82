#pragma once
// What a boot session reports to the window. Events come from the session's threads: the sink
// must only hand them over to the user-interface thread (post them), never touch a widget itself
// or call back into the session.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "loader/loader_texts.h"

namespace vk::loader {

// The transfer states: 0 sending, 1 erasing, 2 programming, 3 finished.
enum class FlashState : int { Sending = 0, Erasing = 1, Programming = 2, Finished = 3 };

enum class Outcome {
    Success,
    Interrupted,     // not every byte went out (ERROR, short write, bad image line, Stop)
    InstrumentError, // every byte went out but the instrument answered ERROR
    NoAnswer,        // the .elf image went out but the instrument stopped answering
    NotStarted,      // the port was released before anything was sent
    Refused,         // the boot loader answered ERROR before the user confirmed; nothing was sent
};

struct LoaderEvent {
    enum class Kind {
        BootOn,     // text: "Boot : On - <port> detected"; boot light on
        BootOff,    // text: "Boot : Off"; boot light off
        ModelError, // pop-up Erreur / ErreurModel
        Message,    // append to the message area: message (localised) or text (as received)
        Phase,      // state changed (value 1, 2 or 3); text: what to append, may be empty
        Progress,   // value: the new percentage
        Finished,   // the port is closed; Start may be used again; outcome says how it went
    };
    Kind kind;
    std::string text;
    std::optional<TextId> message;
    int value = 0;
    Outcome outcome = Outcome::Success;

    // The text to show in a language.
    std::string display(int langue) const {
        return message ? std::string(vk::loader::text(*message, langue)) : text;
    }
};

using EventSink = std::function<void(const LoaderEvent&)>;

} // namespace vk::loader
