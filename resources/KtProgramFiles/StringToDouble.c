/* ------------------------------------------------------------------------
   StringToDouble.c (Kinetra program file, copied into generated C programs)

   Converts a decimal number written as text (a command-line argument or the
   value column of the input file) to a double.  A Fortran-style exponent
   letter D is accepted for E.  Text that is not one whole decimal number
   (empty, trailing characters, "inf", "nan", hexadecimal) gives HUGE_VAL,
   which callers report as an error.
   ------------------------------------------------------------------------ */
static double  StringToDouble( char *s )
{
   char    text[128], *end;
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
   if( end == text ) return HUGE_VAL;
   while( *end == ' ' || *end == '\t' || *end == '\r' || *end == '\n' ) end++;
   return *end ? HUGE_VAL : value;
}
