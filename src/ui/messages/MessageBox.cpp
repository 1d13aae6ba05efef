#include "ui/messages/MessageBox.h"

#include "engine/scene/Node.h"

namespace corvel {

void MessageBox::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("windowFrame", windowFrame);
    fields("message", message);
    fields("okButton", okButton);
    fields("cancelButton", cancelButton);
    fields.Action("Okay", [this] { Okay(); });
    fields.Action("Cancel", [this] { Cancel(); });
}

void MessageBox::OnSetup() {
    auto box = TypedAsset();
    if (!box) return;
    if (auto* frame = windowFrame.Get()) frame->SetTitle(box->TitleText());
    // The buttons run Okay and Cancel through their actions in the scene file.
    auto label = [](StandardCorvelButtonSpawnerBehaviour* button, const std::optional<std::string>& text) {
        if (!button) return;
        button->SetText(text);
        button->Owner().SetActive(text.has_value());
    };
    label(okButton.Get(), box->Button());
    label(cancelButton.Get(), box->CancelButton());
    if (auto* label = message.Get()) label->SetText(box->MessageText());
    box->BindMessageBox(this);
}

void MessageBox::Okay() {
    // The box may be gone by the end of its own OK event; keep it until it has closed.
    if (auto box = TypedAsset()) {
        box->CallOnOkayEvent();
        box->Close();
    }
}

void MessageBox::Cancel() {
    if (auto box = TypedAsset()) {
        box->CallOnCancelEvent();
        box->Close();
    }
}

}  // namespace corvel
