/* ------------------------------------------------------------------------
   StringToDouble.c (Kinetra program file, copied into generated C programs)

   Converts a decimal number written as text (a command-line argument or the
   value column of the input file) to a double.  A Fortran-style exponent
   letter D is accepted for E.  Text that is not one whole decimal number
   (empty, trailing characters, "inf", "nan", hexadecimal) gives HUGE_VAL,
   which callers report as an error; so does a number beyond the range of a
   double, of either sign, and one so small that it would be read as 0.
   ------------------------------------------------------------------------ */
static double  StringToDouble( char *s )
{
   char    text[128], *end, *p;
   size_t  length = 0;
   double  value;
   if( !s ) return HUGE_VAL;
   while( *s == ' ' || *s == '\t' ) s++;
   while( s[length] && length < sizeof(text) - 1 ) {
      char c = s[length];
      if( c == 'D' || c == 'd' ) c = 'E';
      if( !(isdigit((unsigned char)c) || c == '.' || c == '+' || c == '-' || c == 'E' || c == 'e' ||
            c == ' ' || c == '\t' || c == '\r' || c == '\n') ) return HUGE_VAL;
      text[length++] = c;
   }
   if( s[length] ) return HUGE_VAL;
   text[length] = '\0';
   value = strtod( text, &end );
   if( end == text || value == HUGE_VAL || value == -HUGE_VAL ) return HUGE_VAL;
   for( p = text;  value == 0 && p < end && *p != 'E' && *p != 'e';  p++ ) if( *p >= '1' && *p <= '9' ) return HUGE_VAL;
   while( *end == ' ' || *end == '\t' || *end == '\r' || *end == '\n' ) end++;
   return *end ? HUGE_VAL : value;
}
