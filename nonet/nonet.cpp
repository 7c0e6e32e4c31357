/*
 * nonet.cpp --
 *
 *	The socket layer of tclsh-nonet: every socket and resolver function
 *	that the interpreter library calls, defined in the program itself so
 *	that the library's calls reach these instead of the C library's.
 *	Each does nothing and reports failure, so that no request ever
 *	reaches a network.
 */

#include <errno.h>
#include <stddef.h>
#include <netdb.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

/*
 * The text of every resolver error.
 */

static char noNetwork[] = "no network support";

extern "C" {

int
socket(int, int, int)
{
    errno = EBADF;
    return -1;
}

int
bind(int, const struct sockaddr *, socklen_t)
{
    errno = EBADF;
    return -1;
}

int
listen(int, int)
{
    errno = EBADF;
    return -1;
}

int
accept(int, struct sockaddr *, socklen_t *)
{
    errno = EBADF;
    return -1;
}

int
accept4(int, struct sockaddr *, socklen_t *, int)
{
    errno = EBADF;
    return -1;
}

int
connect(int, const struct sockaddr *, socklen_t)
{
    errno = ECONNREFUSED;
    return -1;
}

ssize_t
send(int, const void *, size_t, int)
{
    errno = ECONNREFUSED;
    return -1;
}

ssize_t
recv(int, void *, size_t, int)
{
    errno = ECONNREFUSED;
    return -1;
}

int
shutdown(int, int)
{
    errno = ENOTCONN;
    return -1;
}

int
getsockopt(int, int, int, void *, socklen_t *)
{
    errno = EBADF;
    return -1;
}

int
setsockopt(int, int, int, const void *, socklen_t)
{
    errno = EBADF;
    return -1;
}

int
getsockname(int, struct sockaddr *, socklen_t *)
{
    errno = ENOBUFS;
    return -1;
}

int
getpeername(int, struct sockaddr *, socklen_t *)
{
    errno = EBADF;
    return -1;
}

int
getaddrinfo(const char *, const char *, const struct addrinfo *,
	struct addrinfo **)
{
    errno = EACCES;
    return EAI_FAIL;
}

int
getnameinfo(const struct sockaddr *, socklen_t, char *, socklen_t, char *,
	socklen_t, int)
{
    errno = EACCES;
    return EAI_FAIL;
}

const char *
gai_strerror(int)
{
    return noNetwork;
}

void
freeaddrinfo(struct addrinfo *)
{
}

struct hostent *
gethostbyname(const char *)
{
    return NULL;
}

struct hostent *
gethostbyaddr(const void *, socklen_t, int)
{
    return NULL;
}

/*
 * The re-entrant lookups: no entry, and the lookup's own error code says
 * that no recovery is possible.
 */

int
gethostbyname_r(const char *, struct hostent *, char *, size_t,
	struct hostent **result, int *h_errnop)
{
    if (result != NULL) {
	*result = NULL;
    }
    if (h_errnop != NULL) {
	*h_errnop = NO_RECOVERY;
    }
    return ENOENT;
}

int
gethostbyaddr_r(const void *, socklen_t, int, struct hostent *, char *,
	size_t, struct hostent **result, int *h_errnop)
{
    if (result != NULL) {
	*result = NULL;
    }
    if (h_errnop != NULL) {
	*h_errnop = NO_RECOVERY;
    }
    return ENOENT;
}

struct servent *
getservbyname(const char *, const char *)
{
    return NULL;
}

char *
inet_ntoa(struct in_addr)
{
    return NULL;
}

}
