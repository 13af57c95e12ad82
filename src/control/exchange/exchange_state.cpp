#include "control/exchange/exchange_state.h"

namespace vk::control {

ExchangeState& exchangeState() {
    static ExchangeState state;
    return state;
}

void resetExchangeState() {
    exchangeState() = ExchangeState{};
}

} // namespace vk::control
