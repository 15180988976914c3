// Reading the current directory into the requester's entry list: movie
// folders as movies, other folders as places to go, and in files mode the
// files that match the filter.
#pragma once

struct RequesterState;

// Lists the current directory. While it reads, the requester's window is
// watched: a click on a movie line takes the name and the reading goes
// on; anything the requester's loop must act on ends it, left pending.
void list_directory(RequesterState* state);
// Makes the state's drive and directory current and lists them.
void enter_directory(RequesterState* state);
