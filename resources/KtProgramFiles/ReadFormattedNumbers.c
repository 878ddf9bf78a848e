/* ------------------------------------------------------------------------
   ReadFormattedNumbers.c (Kinetra program file, copied into generated C programs)

   Reads the input file that Kinetra writes beside a generated program: a
   table whose rows end in "| value".  ReadFormattedString skips one text
   line; ReadFormattedNumbers reads the value of each next row into the
   given addresses, up to a null pointer, skipping empty lines between the
   groups of rows.  Both return NULL, or an error text.
   ------------------------------------------------------------------------ */
static char*  ReadFormattedString(  FILE* Fptr, double* numberToReturnToCallingFunction )
{
   int c;
   (void)numberToReturnToCallingFunction;
   if( !Fptr ) return (char*)"Error: unable to open input file.";
   for( c = getc(Fptr);  c != EOF && c != '\n';  c = getc(Fptr) ) {}
   return c == EOF ? (char*)"Error: Premature end of file while reading input file." : NULL;
}

static char*  ReadFormattedNumbers( FILE* Fptr, double* next, ... )
{
   char     line[1024], *bar, *p;
   char*    errorMessage = NULL;
   double   value;
   va_list  args;
   if( !Fptr ) return (char*)"Error: unable to open input file.";
   va_start( args, next );
   for( ;  next && !errorMessage;  next = va_arg( args, double* ) ) {
      for( ;; ) {
         if( !fgets( line, sizeof line, Fptr ) ) { errorMessage = (char*)"Error: Premature end of file while reading input file.";  break; }
         for( p = line;  *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n';  p++ ) {}
         if( *p ) break;                      /* an empty line separates groups of rows */
      }
      if( errorMessage ) break;
      if( !strchr( line, '\n' ) && !feof( Fptr ) ) { errorMessage = (char*)"Error: A line of the input file is too long.";  break; }
      bar = strrchr( line, '|' );
      value = bar ? StringToDouble( bar + 1 ) : HUGE_VAL;
      if( value == HUGE_VAL ) { errorMessage = (char*)"Error: Unable to read a number from the value column of input file.";  break; }
      *next = value;
   }
   va_end( args );
   return errorMessage;
}
