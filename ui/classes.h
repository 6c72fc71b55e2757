// The roots of the class library: objects, owned components, notify events.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TObject {
 public:
  virtual ~TObject() = default;
};

// A handler bound to an event; empty means nothing is bound.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component is owned by another, which frees it with itself, newest first.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(std::string_view name) { FName = name; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(index); }
  TComponent* FindComponent(std::string_view name) const;

 private:
  TComponent* FOwner;
  std::string FName;
  std::vector<TComponent*> FComponents;
};
