#include "ui/messages/MessageBox.h"

#include "engine/scene/Node.h"

namespace corvel {

void MessageBox::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("windowFrame", windowFrame);
    fields("message", message);
    fields("okButton", okButton);
    fields("cancelButton", cancelButton);
}

void MessageBox::OnSetup() {
    auto box = TypedAsset();
    if (!box) return;
    if (auto* frame = windowFrame.Get()) frame->SetTitle(box->TitleText());
    auto wire = [](StandardCorvelButtonSpawnerBehaviour* button, const std::optional<std::string>& text,
                   MessageBox* self, void (MessageBox::*action)()) {
        if (!button) return;
        button->onClick.Clear();
        button->onClick.Add(self, action);
        button->SetText(text);
        button->Owner().SetActive(text.has_value());
    };
    wire(okButton.Get(), box->Button(), this, &MessageBox::Okay);
    wire(cancelButton.Get(), box->CancelButton(), this, &MessageBox::Cancel);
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

void MessageBox::OnDestroy() {
    if (auto* button = okButton.Get()) button->onClick.Clear();
    UIAssetRoot::OnDestroy();
}

}  // namespace corvel
