#pragma once

namespace corvel {

/// An object that receives a model record and shows or keeps it.
template <class T>
class Model {
public:
    virtual ~Model() = default;
    /// Replaces the held record.
    virtual void SetData(T newData) = 0;
};

/// An object that hands out the model record it holds.
template <class T>
class ModelGetter {
public:
    virtual ~ModelGetter() = default;
    virtual T GetData() const = 0;
};

}  // namespace corvel
