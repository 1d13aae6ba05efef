#include "data/caches/ContentCaches.h"

#include <memory>
#include <vector>

#include "engine/core/Application.h"

namespace corvel {
namespace {

/// Every holder made in the run, the current one last. Cleared holders stay alive, since models may still
/// hold their slots and unsubscribe from them.
template <class Holder>
struct Holders {
    std::vector<std::shared_ptr<Holder>> made;

    Holder& Current() {
        if (made.empty()) made.push_back(std::make_shared<Holder>());
        return *made.back();
    }
};

}  // namespace

ContentCaches& ContentCaches::Instance() {
    return engine::Application::Current().Service<Holders<ContentCaches>>().Current();
}

void ContentCaches::Clear() {
    engine::Application::Current().Service<Holders<ContentCaches>>().made.push_back(
        std::make_shared<ContentCaches>());
}

StateCaches& StateCaches::Instance() {
    return engine::Application::Current().Service<Holders<StateCaches>>().Current();
}

void StateCaches::Clear() {
    engine::Application::Current().Service<Holders<StateCaches>>().made.push_back(
        std::make_shared<StateCaches>());
}

}  // namespace corvel
