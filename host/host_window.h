#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "host/host_options.h"
#include "host/module_host.h"

// The menu's main window: a frame that holds the module's form, a menu to
// open and close the module, and a status line.
class HostWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit HostWindow(HostOptions options, QWidget* parent = nullptr);
    ~HostWindow() override;

    // Loads the module and embeds its form; a failed load is reported with
    // the error's message and the window stays up. True when a form is shown.
    bool openModule();
    // ZxUnLoadDll; a second call does nothing.
    void closeModule();

    QWidget* frame() const { return frame_; }
    QWidget* moduleForm() const { return form_; }
    ModuleHost* moduleHost() const { return host_.get(); }
    QString lastError() const { return lastError_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void passSize();

    HostOptions options_;
    std::unique_ptr<ModuleHost> host_;
    QWidget* frame_;
    QPointer<QWidget> form_;
    bool loaded_ = false;
    QString lastError_;
};
