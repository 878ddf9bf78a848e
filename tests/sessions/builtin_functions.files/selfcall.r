selfcall(#1#)+1
