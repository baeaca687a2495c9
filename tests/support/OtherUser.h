#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The user and group "nobody", as whom a test run by the super-user checks what the
// permissions of files do to any other user.
constexpr uid_t OtherUser = 65534;

// Whether this process may run an action as the other user (it runs as the super-user).
inline bool CanRunAsOtherUser() { return ::geteuid() == 0; }

// Runs the action in a child process that has become the other user, and gives back the text
// that the action answered, or why the child could not run it.
inline std::string RunAsOtherUser(const std::function<std::string()>& action)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(OtherUser) == 0
            && ::setuid(OtherUser) == 0;
        const std::string answer = became ? action() : "(cannot become the other user)";
        std::size_t sent = 0;
        while (sent < answer.size()) {
            const ssize_t count = ::write(channel[1], answer.data() + sent, answer.size() - sent);
            if (count <= 0)
                break;
            sent += std::size_t(count);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, std::size_t(count));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child < 0 ? "(no child)" : answer;
}

// Gives the path to the other user (owner, group, mode).
inline bool GiveToOtherUser(const QString& path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), OtherUser, OtherUser) == 0 && ::chmod(name.constData(), mode) == 0;
}
