// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <csignal>

/**
 * @brief The signals that ask the process to end (SIGTERM at logout and from `kill`, SIGINT from
 * a terminal, SIGHUP when the terminal goes), turned into `quitRequested` in the event loop of the
 * thread that made it, so the application leaves by its ordinary way out and its owners go in order.
 *
 * A signal handler may do almost nothing safely: it writes the signal's number into one end of a
 * socket pair, and a notifier on the other end reads it in the event loop. A signal that was
 * ignored when this was made (a start under `nohup`, a background job) stays ignored, and each
 * signal's former handling comes back when this goes. Dispositions belong to the whole process,
 * so there is one of these at a time.
 */
class QuitSignals final : public QObject
{
    Q_OBJECT

public:
    /// The signals handled, in the order their former handling is kept.
    static constexpr std::array<int, 3> signalNumbers = {SIGTERM, SIGINT, SIGHUP};

    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

signals:
    /// One of the signals arrived; `signalNumber` says which.
    void quitRequested(int signalNumber);

private:
    void readArrived();

    std::array<int, 2> m_ends = {-1, -1};
    std::array<struct sigaction, signalNumbers.size()> m_former{};
    QSocketNotifier *m_notifier = nullptr;
};
