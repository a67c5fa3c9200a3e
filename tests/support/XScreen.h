// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include "support/BackgroundProcess.h"

#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <memory>

/**
 * @brief A private X server for one test (Xvfb, 1280×800 at 24 bits unless given another size),
 * with the tools that drive it from outside as a user would: xdotool for windows, pointer and
 * keys, xwd for the screen.
 *
 * The server picks a free display number itself and reports it once it accepts clients
 * (`-displayfd`), so tests running side by side never meet on one display. It never resets
 * (`-noreset`): by default an X server resets when its last client leaves, and a client that
 * connects during the reset fails.
 */
class XScreen
{
public:
    explicit XScreen(QSize size = {1280, 800});

    /// False when Xvfb or xdotool is missing or the server did not come up.
    [[nodiscard]] bool isUp() const { return !m_display.isEmpty(); }
    /// The environment of a client of this server: its display, and the xcb platform.
    [[nodiscard]] const QProcessEnvironment &environment() const { return m_environment; }
    /// Runs one tool against this server to its end and hands back what it printed; empty on failure.
    QByteArray run(const QString &program, const QStringList &arguments) const;

    /// The mapped windows of a class, newest last.
    [[nodiscard]] QStringList windows(const QString &windowClass) const;
    [[nodiscard]] QRect geometry(const QString &window) const;
    /// The docked tray icon: the application's smallest mapped window (the panel is far larger).
    [[nodiscard]] QRect trayIcon() const;
    void click(QPoint at) const;
    /// Presses one chord (xdotool's names, "ctrl+shift+Tab") into the window that has the focus, or
    /// several apart by spaces, one straight after the other.
    void press(const QString &keys) const;

    /// The whole screen as the server holds it; null when it could not be read.
    [[nodiscard]] QImage grab() const;
    /// The screen into a PNG of this name in the working folder (the build folder).
    [[nodiscard]] bool save(const QString &name) const;
    /// Whether the screen shows something other than the bare black root at `at`.
    [[nodiscard]] bool drawnAt(QPoint at) const;

private:
    QProcessEnvironment m_environment;
    std::unique_ptr<BackgroundProcess> m_server;
    QString m_display;
};
