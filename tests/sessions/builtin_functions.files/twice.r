% Doubles its argument
Echo(Doubling #1#)
2*(#1#)
