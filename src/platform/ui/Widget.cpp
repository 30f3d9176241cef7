#include "platform/ui/Widget.h"

#include "platform/engine/Engine.h"

namespace hedgerow {

bool Widget::IsVisible() const { return Object().ActiveInHierarchy() && Enabled(); }

std::string Widget::Describe() const {
  std::string state = State();
  return Object().Path() + "  " + Type().name + (state.empty() ? "" : " " + state);
}

void Widget::InvokeBindings(const std::vector<Binding>& bindings, const Arg& value) const {
  // A copy: a bound operation may rewrite the list it was called from.
  const std::vector<Binding> calls = bindings;
  const Registry& types = GetEngine().Types();
  for (const Binding& b : calls) {
    if (value.kind == ArgKind::None || b.argument.kind != ArgKind::None) {
      b.Invoke();
      continue;
    }
    // An operation without a parameter (say, "refresh from the slider") is still called, just
    // without the value; handing it one would be refused as the wrong kind.
    const TypeInfo* type = types.Find(b.component);
    const OpInfo* op = type ? type->FindOp(b.operation) : nullptr;
    if (op && op->kind == ArgKind::None)
      b.Invoke();
    else
      b.Invoke(value);
  }
}

}  // namespace hedgerow
