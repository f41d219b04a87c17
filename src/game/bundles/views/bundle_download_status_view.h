#pragma once

#include <cstdint>
#include <string>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "game/bundles/views/downloader_handle.h"

namespace karvex {
class Label;
class ProgressBar;
}  // namespace karvex

namespace karvex::bundles {

/// Shows where a download stands: a button to start it, its progress, its error, or nothing once it is cached.
/// The template is "bundles/DownloadStatus".
class BundleDownloadStatusView : public Component {
public:
    void Describe(Fields& fields) override;

    const DownloaderHandle& SelectedBundle() const { return _selectedBundle; }
    void SetSelectedBundle(DownloaderHandle downloader) { _selectedBundle = std::move(downloader); }
    bool ShowDownloadButton() const;
    void SetShowDownloadButton(bool show);
    bool IsDownloading() const;
    bool ErrorShowing() const;

    /// The byte count: the shared `ui::ByteDownloadFormatter::FormatBytes`, so that it reads as on the download bars.
    static std::string FormatBytes(std::int64_t available, std::int64_t total);
    void UpdateUI();
    void OnDownloadPressed();

private:
    void OnUpdate() override { UpdateUI(); }
    void ShowState(const BundlesDownloadState& state);
    void SetTitle(const char* key);

    Ref<SceneObject> _root;
    Ref<Label> _titleLabel;
    Ref<SceneObject> _progressRoot;
    Ref<ProgressBar> _progressBar;
    Ref<Label> _progressLabel;
    Ref<SceneObject> _errorRoot;
    Ref<SceneObject> _errorNoConnectionLabel;
    Ref<SceneObject> _errorDownloadLabel;
    Ref<SceneObject> _downloadButton;

public:
    /// Each subscription is answered once, when the content is cached or none is selected.
    Signal<> OnDownloadDone;

private:
    DownloaderHandle _selectedBundle;
};

/// The engine draws every interface with one toolkit, so the canvas twin of the view is the view itself.
using CanvasBundleDownloadStatusView = BundleDownloadStatusView;

}  // namespace karvex::bundles
