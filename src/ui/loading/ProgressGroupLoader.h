#pragma once

#include <memory>
#include <string>
#include <vector>

namespace corvel {

/// Something whose progress the loading bar can show: a download, a scene load, a group of them.
class IProgressiveLoader {
public:
    virtual ~IProgressiveLoader() = default;
    virtual bool IsDone() const = 0;
    /// From 0 to 1.
    virtual float Progress() const = 0;
    virtual std::string Description() const = 0;
};

/// Several progress sources seen as one: done when all are, the mean of their progress, and the
/// description of the first one still running.
class ProgressGroupLoader final : public IProgressiveLoader {
public:
    /// A source may be added more than once; it then counts more than once.
    void AddProgressLoader(std::shared_ptr<IProgressiveLoader> loader) {
        childProgressLoaders.push_back(std::move(loader));
    }
    std::size_t Count() const { return childProgressLoaders.size(); }

    bool IsDone() const override;
    float Progress() const override;
    std::string Description() const override;

private:
    std::vector<std::shared_ptr<IProgressiveLoader>> childProgressLoaders;
};

/// The progress of an engine operation that reports only whether it is done (a scene load).
template <class Operation>
class AsyncOperationProgressiveLoader final : public IProgressiveLoader {
public:
    AsyncOperationProgressiveLoader(std::string description, std::shared_ptr<Operation> asyncOperation)
        : asyncOperation(std::move(asyncOperation)), description(std::move(description)) {}
    bool IsDone() const override { return asyncOperation->IsDone(); }
    float Progress() const override { return asyncOperation->IsDone() ? 1.0f : 0.0f; }
    std::string Description() const override { return description; }

private:
    std::shared_ptr<Operation> asyncOperation;
    std::string description;
};

}  // namespace corvel
