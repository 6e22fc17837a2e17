/*
 * Sets the core-file limit, soft and hard, to zero and clears the process's dumpable flag.
 */
#include "platform/linux/ProcessPrivacy.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace veltrane::platform::linux_backend {

void keepMemoryPrivate()
{
    const rlimit noCoreFile{0, 0};
    setrlimit(RLIMIT_CORE, &noCoreFile);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

} // namespace veltrane::platform::linux_backend
