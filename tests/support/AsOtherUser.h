#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

// Meets the permissions that an ordinary user meets, for its lifetime: a test run as root
// takes the effective user and group nobody (65534) without supplementary groups, and
// gives its own back at the end; a test run as another user already meets them. Active()
// is false when root cannot switch here; a test then skips. Files the test makes for
// that user must be readable by others (a folder of the test: 0755).
class AsOtherUser {
public:
    static constexpr uid_t Nobody = 65534;

    AsOtherUser() : FUser(::geteuid()), FGroup(::getegid())
    {
        if (FUser != 0) {
            FActive = true;
            return;
        }
        FGroups.resize(std::size_t(std::max(::getgroups(0, nullptr), 0)));
        FGroups.resize(std::size_t(std::max(::getgroups(int(FGroups.size()), FGroups.data()), 0)));
        FSwitched = ::setgroups(0, nullptr) == 0 && ::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0;
        if (!FSwitched)
            Restore();
        FActive = FSwitched;
    }
    ~AsOtherUser()
    {
        if (FSwitched)
            Restore();
    }
    AsOtherUser(const AsOtherUser&) = delete;
    AsOtherUser& operator=(const AsOtherUser&) = delete;

    bool Active() const { return FActive; }

private:
    void Restore()
    {
        (void)::seteuid(FUser);
        (void)::setegid(FGroup);
        (void)::setgroups(FGroups.size(), FGroups.data());
    }

    uid_t FUser;
    gid_t FGroup;
    std::vector<gid_t> FGroups;
    bool FSwitched = false;
    bool FActive = false;
};
