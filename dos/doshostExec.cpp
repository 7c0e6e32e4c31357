/*
 * doshostExec.cpp --
 *
 *	Host layer of the exec command on a POSIX host. The command processor
 *	is this file: it reads the line the way the MS-DOS command processor
 *	reads it and starts the programs itself, without a shell, so that
 *	nothing in a word but the few operators below has any meaning. The
 *	temporary files are made so that nothing already standing under
 *	their names (a symbolic link, a hard link to another file, a FIFO)
 *	is ever opened for writing.
 *
 *	The command line:
 *	- It is cut into words at blanks and tabs, and at nothing else:
 *	  quotes, ";", "&", "$", backquotes, "*", "?", "~", "#" and newlines
 *	  reach the program as they are written.
 *	- A word "|" joins two programs: the standard output of the one on
 *	  its left is the standard input of the one on its right.
 *	- A word that begins with "<" reads the standard input of the line's
 *	  first program from a file, one that begins with ">" writes the
 *	  standard output of its last program to a file made empty, ">>"
 *	  appends to it. The file is named by the rest of the word, or, when
 *	  nothing follows the operator, by the next word. Of several of one
 *	  direction the last one counts; the others are not opened. The name
 *	  "NUL" in any case is the null device. The operators are operators
 *	  only at the start of a word: "2>", "a|b" and "||" are plain words.
 *	- The command processor's own errors go to standard error, as its
 *	  messages, and nothing runs: an empty program before, after or
 *	  between "|", and a redirection without a file name or with one that
 *	  is "|" or begins with "<" or ">" ("Syntax error"), an input file
 *	  that cannot be opened ("File not found"), an output file that cannot
 *	  be made ("File creation error"). A program that cannot be found or
 *	  started gets "Bad command or file name"; the other programs of the
 *	  line run.
 *	- A line without a program runs nothing.
 */

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tcl.h>

#include "doshostExec.h"

/*
 * This host's C library never carries out the redirections of a line
 * itself: DosSystem always does, as the command processor would, which is
 * what a clear DOS_SYSTEM_REDIRECT asks for, so it does not read the
 * word. It starts with the bit set, as the C library's own word does.
 */

unsigned int dosSystemFlags = DOS_SYSTEM_REDIRECT;

/* What the command processor says when it cannot carry out a line. */

#define MSG_SYNTAX	"Syntax error"
#define MSG_NO_INPUT	"File not found"
#define MSG_NO_OUTPUT	"File creation error"
#define MSG_NO_PROGRAM	"Bad command or file name"

/* The exit status the command processor reports with its messages. */

#define STATUS_FAILED		(1 << 8)
#define STATUS_NO_PROGRAM	(127 << 8)

/*
 * A command line cut into its programs and redirections. The words of all
 * programs stand in words one after the other, each program's ended by a
 * NULL, as posix_spawnp wants its argument vector.
 */

typedef struct DosCommandLine {
    char *text;			/* Copy of the line, its words ended by NULs. */
    char **words;		/* The programs' words. */
    int *programs;		/* Index in words of each program's first. */
    int numPrograms;
    const char *inName;		/* Input file of the first program, or NULL. */
    const char *outName;	/* Output file of the last program, or NULL. */
    int append;			/* The output is appended to outName. */
} DosCommandLine;

/*
 * Writes one message of the command processor and a newline to standard
 * error.
 */

static void
CommandMessage(const char *message)
{
    ssize_t n;

    n = write(2, message, strlen(message));
    n = write(2, "\n", 1);
    (void) n;
}

/*
 *----------------------------------------------------------------------
 * ParseLine --
 *	Cuts line into cl's programs and redirections (see the head of the
 *	file). Returns 1, or 0 for a syntax error; either way cl holds
 *	storage that FreeLine releases.
 *----------------------------------------------------------------------
 */

static int
ParseLine(const char *line, DosCommandLine *cl)
{
    size_t length = strlen(line);
    char **tokens, *p;
    int numTokens = 0, numWords = 0, programWords = 0, pipes = 0;

    cl->text = (char *) ckalloc(length + 1);
    memcpy(cl->text, line, length + 1);
    tokens = (char **) ckalloc((length / 2 + 2) * sizeof(char *));
    for (p = cl->text; *p != '\0'; ) {
	if (*p == ' ' || *p == '\t') {
	    *p++ = '\0';
	    continue;
	}
	tokens[numTokens++] = p;
	while (*p != '\0' && *p != ' ' && *p != '\t') {
	    p++;
	}
    }

    /* Each token is a word, or every program is ended by a NULL. */
    cl->words = (char **) ckalloc((2 * numTokens + 2) * sizeof(char *));
    cl->programs = (int *) ckalloc((numTokens + 1) * sizeof(int));
    cl->numPrograms = 0;
    cl->inName = cl->outName = NULL;
    cl->append = 0;

    for (int i = 0; i < numTokens; i++) {
	char *word = tokens[i];
	int append = (word[0] == '>' && word[1] == '>');
	const char *name;

	if (strcmp(word, "|") == 0) {
	    if (programWords == 0) {
		goto syntaxError;
	    }
	    cl->words[numWords++] = NULL;
	    programWords = 0;
	    pipes++;
	    continue;
	}
	if (word[0] != '<' && word[0] != '>') {
	    if (programWords++ == 0) {
		cl->programs[cl->numPrograms++] = numWords;
	    }
	    cl->words[numWords++] = word;
	    continue;
	}
	name = word + (append ? 2 : 1);
	if (*name == '\0') {
	    name = (i + 1 < numTokens) ? tokens[++i] : NULL;
	}
	if (name == NULL || name[0] == '<' || name[0] == '>'
		|| strcmp(name, "|") == 0) {
	    goto syntaxError;
	}
	if (word[0] == '<') {
	    cl->inName = name;
	} else {
	    cl->outName = name;
	    cl->append = append;
	}
    }
    if (programWords == 0 && pipes > 0) {
	goto syntaxError;
    }
    cl->words[numWords] = NULL;
    ckfree(tokens);
    return 1;

  syntaxError:
    ckfree(tokens);
    return 0;
}

static void
FreeLine(DosCommandLine *cl)
{
    ckfree(cl->text);
    ckfree(cl->words);
    ckfree(cl->programs);
}

/*
 *----------------------------------------------------------------------
 * ArgumentsFit --
 *	Whether each program's words and the environment stay within what
 *	the host lets a program be started with: the system's total, and the
 *	length of one string that the kernel takes (32 pages).
 *----------------------------------------------------------------------
 */

static int
ArgumentsFit(DosCommandLine *cl)
{
    long total = sysconf(_SC_ARG_MAX), oneString = 32 * sysconf(_SC_PAGESIZE);
    size_t envSize = 0;

    for (char **e = environ; *e != NULL; e++) {
	envSize += strlen(*e) + 1 + sizeof(char *);
    }
    for (int k = 0; k < cl->numPrograms; k++) {
	size_t size = envSize;

	for (char **w = cl->words + cl->programs[k]; *w != NULL; w++) {
	    size_t n = strlen(*w) + 1;

	    if (n > (size_t) oneString) {
		return 0;
	    }
	    size += n + sizeof(char *);
	}
	if (total > 0 && size > (size_t) total) {
	    return 0;
	}
    }
    return 1;
}

/*
 * Opens the file of a redirection: flags for open, the null device for
 * the name "NUL". Returns the descriptor (close-on-exec) or -1.
 */

static int
OpenRedirection(const char *name, int flags)
{
    if (strcasecmp(name, "NUL") == 0) {
	name = "/dev/null";
    }
    return open(name, flags | O_CLOEXEC, 0666);
}

/*
 * Whether posix_spawnp failed with err because the program is not there
 * or may not be run, which the command processor reports itself.
 */

static int
IsMissingProgram(int err)
{
    return err == ENOENT || err == EACCES || err == ENOEXEC
	    || err == ENOTDIR || err == ELOOP || err == ENAMETOOLONG
	    || err == EISDIR || err == EPERM;
}

/*
 *----------------------------------------------------------------------
 * StartPrograms --
 *	Starts the programs of cl, each one's standard output piped into the
 *	next one's standard input, the first reading inFd and the last
 *	writing outFd (-1 for this process's own), with attr. Stores each
 *	process id in pids (0 for a program that did not start) and the
 *	status of a last program that could not be found in *statusPtr.
 *	Returns 0, or the error of the host that stopped the starting.
 *----------------------------------------------------------------------
 */

static int
StartPrograms(DosCommandLine *cl, int inFd, int outFd,
	posix_spawnattr_t *attr, pid_t *pids, int *statusPtr)
{
    int readFd = inFd, err = 0;

    for (int k = 0; k < cl->numPrograms && err == 0; k++) {
	posix_spawn_file_actions_t actions;
	char **argv = cl->words + cl->programs[k];
	int fds[2] = {-1, -1}, out = outFd;

	pids[k] = 0;
	if (k + 1 < cl->numPrograms) {
	    if (pipe2(fds, O_CLOEXEC) < 0) {
		err = errno;
		break;
	    }
	    out = fds[1];
	}
	posix_spawn_file_actions_init(&actions);
	if (readFd >= 0) {
	    posix_spawn_file_actions_adddup2(&actions, readFd, 0);
	}
	if (out >= 0) {
	    posix_spawn_file_actions_adddup2(&actions, out, 1);
	}
	err = posix_spawnp(&pids[k], argv[0], &actions, attr, argv, environ);
	posix_spawn_file_actions_destroy(&actions);
	if (err != 0) {
	    pids[k] = 0;
	    if (IsMissingProgram(err)) {
		CommandMessage(MSG_NO_PROGRAM);
		*statusPtr = STATUS_NO_PROGRAM;
		err = 0;
	    }
	}

	/* The pipe ends now belong to the programs on either side. */
	if (readFd >= 0 && readFd != inFd) {
	    close(readFd);
	}
	if (fds[1] >= 0) {
	    close(fds[1]);
	}
	readFd = fds[0];
    }
    if (readFd >= 0 && readFd != inFd) {
	close(readFd);
    }
    return err;
}

/*
 *----------------------------------------------------------------------
 * DosSystem --
 *	Carries out the command line (see the head of the file) and waits
 *	for all of its programs, as system() waits for its command: SIGINT
 *	and SIGQUIT are ignored and SIGCHLD blocked meanwhile, and the
 *	programs get the caller's signal mask with SIGINT and SIGQUIT at
 *	their defaults (unless the caller ignores them) and SIGPIPE at its
 *	default. Returns the wait status of the line's last program, that of
 *	an exit status 127 when it could not be found, 1 after a message of
 *	the command processor, or -1 with errno set when the host could not
 *	run the line: words too long for it (E2BIG, found before anything
 *	is opened or run) or a failure to make a pipe or a process.
 *----------------------------------------------------------------------
 */

int
DosSystem(const char *line)
{
    DosCommandLine cl;
    struct sigaction ignore, oldInt, oldQuit;
    sigset_t childMask, oldMask, defaults;
    posix_spawnattr_t attr;
    pid_t *pids;
    int inFd = -1, outFd = -1, status = 0, err = 0;

    if (!ParseLine(line, &cl)) {
	FreeLine(&cl);
	CommandMessage(MSG_SYNTAX);
	return STATUS_FAILED;
    }
    if (cl.numPrograms == 0) {
	FreeLine(&cl);
	return 0;
    }
    if (!ArgumentsFit(&cl)) {
	FreeLine(&cl);
	errno = E2BIG;
	return -1;
    }
    if (cl.inName != NULL
	    && (inFd = OpenRedirection(cl.inName, O_RDONLY)) < 0) {
	FreeLine(&cl);
	CommandMessage(MSG_NO_INPUT);
	return STATUS_FAILED;
    }
    if (cl.outName != NULL && (outFd = OpenRedirection(cl.outName,
	    O_WRONLY | O_CREAT | (cl.append ? O_APPEND : O_TRUNC))) < 0) {
	if (inFd >= 0) {
	    close(inFd);
	}
	FreeLine(&cl);
	CommandMessage(MSG_NO_OUTPUT);
	return STATUS_FAILED;
    }

    ignore.sa_handler = SIG_IGN;
    ignore.sa_flags = 0;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    sigemptyset(&childMask);
    sigaddset(&childMask, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &childMask, &oldMask);

    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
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

    pids = (pid_t *) ckalloc(cl.numPrograms * sizeof(pid_t));
    memset(pids, 0, cl.numPrograms * sizeof(pid_t));
    err = StartPrograms(&cl, inFd, outFd, &attr, pids, &status);
    posix_spawnattr_destroy(&attr);
    if (inFd >= 0) {
	close(inFd);
    }
    if (outFd >= 0) {
	close(outFd);
    }

    /* Every program that started is waited for, whatever happened. */
    for (int k = 0; k < cl.numPrograms; k++) {
	int programStatus;
	pid_t done;

	if (pids[k] == 0) {
	    continue;
	}
	while ((done = waitpid(pids[k], &programStatus, 0)) < 0
		&& errno == EINTR) {
	}
	if (done < 0) {
	    err = (err != 0) ? err : errno;
	} else if (k == cl.numPrograms - 1) {
	    status = programStatus;
	}
    }
    ckfree(pids);
    FreeLine(&cl);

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
