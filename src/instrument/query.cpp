#include "instrument/query.h"

namespace vk::instrument {

link::Status sendQuery(link::Session& session, std::string_view command) {
    session.flush(link::kFlushAllInput);
    return session.write(command);
}

} // namespace vk::instrument
