/*
 * doshostExec.cpp --
 *
 *	Host layer of the exec command on a POSIX host: the command processor
 *	is /bin/sh, started the way the C library's system() starts it, and
 *	the temporary files are made so that nothing already standing under
 *	their names (a symbolic link, a hard link to another file, a FIFO)
 *	is ever opened for writing.
 */

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "doshostExec.h"

/*
 * The shell always carries out the redirections of the line, which is
 * what a clear DOS_SYSTEM_REDIRECT asks for; this host's C library never
 * parses them itself, so DosSystem does not read the word. It starts with
 * the bit set, as the C library's own word does.
 */

unsigned int dosSystemFlags = DOS_SYSTEM_REDIRECT;

/*
 *----------------------------------------------------------------------
 * DosSystem --
 *	Runs line through "/bin/sh -c" and waits for it, as system() does:
 *	SIGINT and SIGQUIT are ignored and SIGCHLD blocked while the shell
 *	runs, and the shell gets the caller's signal mask with SIGINT and
 *	SIGQUIT at their defaults (unless the caller ignores them). Returns
 *	the shell's wait status, or -1 with errno set when the shell could
 *	not be started (a line too long for the host included), which
 *	system() would report as exit status 127.
 *----------------------------------------------------------------------
 */

int
DosSystem(const char *line)
{
    struct sigaction ignore, oldInt, oldQuit;
    sigset_t childMask, oldMask, defaults;
    posix_spawnattr_t attr;
    pid_t pid;
    int status = -1, err;
    char *argv[5];

    ignore.sa_handler = SIG_IGN;
    ignore.sa_flags = 0;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    sigemptyset(&childMask);
    sigaddset(&childMask, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &childMask, &oldMask);

    sigemptyset(&defaults);
    if (oldInt.sa_handler != SIG_IGN) {
	sigaddset(&defaults, SIGINT);
    }
    if (oldQuit.sa_handler != SIG_IGN) {
	sigaddset(&defaults, SIGQUIT);
    }
    posix_spawnattr_init(&attr);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &oldMask);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF
	    | POSIX_SPAWN_SETSIGMASK);

    /* "--" keeps a line that begins with "-" from being read as options. */
    argv[0] = const_cast<char *>("sh");
    argv[1] = const_cast<char *>("-c");
    argv[2] = const_cast<char *>("--");
    argv[3] = const_cast<char *>(line);
    argv[4] = NULL;
    err = posix_spawn(&pid, "/bin/sh", NULL, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (err == 0) {
	while (waitpid(pid, &status, 0) < 0) {
	    if (errno != EINTR) {
		err = errno;
		status = -1;
		break;
	    }
	}
    }

    sigaction(SIGINT, &oldInt, NULL);
    sigaction(SIGQUIT, &oldQuit, NULL);
    pthread_sigmask(SIG_SETMASK, &oldMask, NULL);
    if (err != 0) {
	errno = err;
	return -1;
    }
    return status;
}

/*
 *----------------------------------------------------------------------
 * DosCreateTempFile --
 *	Makes name a new, empty file readable and writable by its owner only
 *	(mode 0600 whatever the umask) and opens it for writing. Whatever
 *	stood under the name is removed first, and the new file is created
 *	exclusively, so a symbolic link, a hard link or a FIFO put there by
 *	someone else is never written through; if the name cannot be taken
 *	over (a directory, a file that may not be removed, or a link put
 *	back in the meantime) the call fails. Returns the stream, or NULL
 *	with errno set.
 *----------------------------------------------------------------------
 */

FILE *
DosCreateTempFile(const char *name)
{
    FILE *f;
    int fd, err;

    unlink(name);
    fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
	    S_IRUSR | S_IWUSR);
    if (fd < 0) {
	return NULL;
    }
    if (fchmod(fd, S_IRUSR | S_IWUSR) < 0 || (f = fdopen(fd, "w")) == NULL) {
	err = errno;
	close(fd);
	unlink(name);
	errno = err;
	return NULL;
    }
    return f;
}

/*
 *----------------------------------------------------------------------
 * DosOpenTempFile --
 *	Opens name for reading when it is a regular file reached without
 *	following a symbolic link; never waits on a FIFO. Returns the
 *	stream, or NULL with errno set.
 *----------------------------------------------------------------------
 */

FILE *
DosOpenTempFile(const char *name)
{
    struct stat st;
    FILE *f;
    int fd, err;

    fd = open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
	return NULL;
    }
    if (fstat(fd, &st) < 0) {
	err = errno;
    } else if (!S_ISREG(st.st_mode)) {
	err = EINVAL;
    } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) < 0) {
	err = errno;
    } else if ((f = fdopen(fd, "r")) == NULL) {
	err = errno;
    } else {
	return f;
    }
    close(fd);
    errno = err;
    return NULL;
}
