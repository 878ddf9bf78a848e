/* ------------------------------------------------------------------------
   ReadFormattedNumbers.c (Kinetra program file, copied into generated C programs)

   Reads the input file that Kinetra writes beside a generated program: a
   table whose rows read "description  quantity  units | value".
   ReadFormattedString skips one text line.  ReadFormattedNumbers takes
   triples (quantity name, units, address) up to a null name, and reads
   each next row that is not empty into its address.  The row must be the
   quantity's own, its value one whole decimal number, and its units
   (which the user may edit) a unit of the table the program holds, of the
   kind of the units Kinetra wrote there: the value is converted from them
   into the units the program computes in.  A units argument of NULL
   leaves the units column unread; "#" too, for a count of steps (0 or a
   positive whole number); one that begins with '=' must be found as
   written.  Both functions return NULL, or an error text.
   The table (KtUnitNames, KtUnitPrefixes) is written into the program by
   Kinetra before this file.
   ------------------------------------------------------------------------ */
typedef struct { double factor;  double exps[5]; } KtUnitValue;

static int  KtUnitNamesEqual( const char* a, size_t n, const char* b, int anyCase )
{
   size_t i;
   for( i = 0;  i < n;  i++ ) {
      int x = (unsigned char)a[i], y = (unsigned char)b[i];
      if( !y ) return 0;
      if( anyCase ) { x = tolower(x);  y = tolower(y); }
      if( x != y ) return 0;
   }
   return b[n] == '\0';
}

/* The row that a name of n characters is, ignoring case; -1 when none. */
static int  KtUnitRowOf( const char* word, size_t n, int anyCase )
{
   size_t i;
   for( i = 0;  i < sizeof(KtUnitNames) / sizeof(KtUnitNames[0]);  i++ )
      if( KtUnitNamesEqual( word, n, KtUnitNames[i].name, anyCase ) ) return (int)i;
   return -1;
}

/* One unit name, with or without an SI prefix: 0 read, 1 unknown, 2 read more than one way. */
static int  KtReadUnitName( const char* word, size_t n, KtUnitValue* v )
{
   size_t i, p, count = 0;
   int    rows[64];
   double factors[64];
   int    exact = KtUnitRowOf( word, n, 0 );
   if( exact >= 0 ) { rows[count] = exact;  factors[count++] = 1.0; }
   else {
      /* Every row of that name ignoring case, every prefix (its name ignoring case, its symbol
         with its own case) before a row name, and such a row name with a plural s. */
      int seen = -1;
      for( i = 0;  i < sizeof(KtUnitNames) / sizeof(KtUnitNames[0]);  i++ )
         if( KtUnitNamesEqual( word, n, KtUnitNames[i].name, 1 ) && KtUnitNames[i].row != seen && count < 64 ) {
            seen = KtUnitNames[i].row;  rows[count] = (int)i;  factors[count++] = 1.0;
         }
      for( p = 0;  p < sizeof(KtUnitPrefixes) / sizeof(KtUnitPrefixes[0]);  p++ ) {
         const char* forms[2];
         int f;
         forms[0] = KtUnitPrefixes[p].name;  forms[1] = KtUnitPrefixes[p].symbol;
         for( f = 0;  f < 2;  f++ ) {
            size_t k = strlen( forms[f] );
            int    row;
            if( k >= n || !KtUnitNamesEqual( word, k, forms[f], f == 0 ) ) continue;
            row = KtUnitRowOf( word + k, n - k, 1 );
            if( row >= 0 && count < 64 ) { rows[count] = row;  factors[count++] = KtUnitPrefixes[p].factor; }
            if( word[n-1] == 's' && n - k > 1 && (row = KtUnitRowOf( word + k, n - k - 1, 1 )) >= 0 && count < 64 ) {
               rows[count] = row;  factors[count++] = KtUnitPrefixes[p].factor;
            }
         }
      }
   }
   if( count == 0 ) return 1;
   for( i = 1;  i < count;  i++ )
      if( KtUnitNames[rows[i]].row != KtUnitNames[rows[0]].row || factors[i] != factors[0] ) return 2;
   v->factor = KtUnitNames[rows[0]].factor * factors[0];
   for( i = 0;  i < 5;  i++ ) v->exps[i] = KtUnitNames[rows[0]].exps[i];
   return 0;
}

/* A units text: names and parenthesised groups, each with an optional ^exponent, joined by
   '*' and '/' from left to right.  0 read, 1 an unknown name, 2 a name read more than one way,
   3 any other fault. */
static int  KtReadUnitText( const char* s, size_t n, int depth, KtUnitValue* v )
{
   size_t pos = 0, i;
   char   op = 0;
   if( depth > 32 || n == 0 ) return 3;
   for( ;; ) {
      KtUnitValue a;
      int code;
      if( pos >= n ) return 3;
      if( s[pos] == '(' ) {
         size_t close = pos;
         int    open = 0;
         for( ;  close < n;  close++ ) {
            if( s[close] == '(' ) open++;
            if( s[close] == ')' && --open == 0 ) break;
         }
         if( close == n ) return 3;
         if( (code = KtReadUnitText( s + pos + 1, close - pos - 1, depth + 1, &a )) != 0 ) return code;
         pos = close + 1;
      } else {
         size_t start = pos++;
         while( pos < n && isalnum( (unsigned char)s[pos] ) ) pos++;
         if( (code = KtReadUnitName( s + start, pos - start, &a )) != 0 ) return code;
      }
      if( pos < n && s[pos] == '^' ) {
         char   number[64], *end;
         size_t opened = 0, k = 0;
         double e;
         for( pos++;  pos < n && s[pos] == '(';  pos++ ) opened++;
         while( pos + k < n && k < sizeof(number) - 1 && strchr( "0123456789.+-eE", s[pos+k] ) ) { number[k] = s[pos+k];  k++; }
         number[k] = '\0';
         e = strtod( number, &end );
         if( end == number || e == 0 ) return 3;
         pos += (size_t)(end - number);
         for( ;  opened > 0 && pos < n && s[pos] == ')';  pos++ ) opened--;
         if( opened ) return 3;
         a.factor = pow( a.factor, e );
         for( i = 0;  i < 5;  i++ ) a.exps[i] *= e;
      }
      if( op == 0 ) *v = a;
      else {
         v->factor = op == '*' ? v->factor * a.factor : v->factor / a.factor;
         for( i = 0;  i < 5;  i++ ) v->exps[i] += op == '*' ? a.exps[i] : -a.exps[i];
      }
      if( !isfinite( v->factor ) || !(v->factor > 0) ) return 3;
      if( pos == n ) return 0;
      op = s[pos++];
      if( op != '*' && op != '/' ) return 3;
   }
}

static char*  ReadFormattedString(  FILE* Fptr, double* numberToReturnToCallingFunction )
{
   int c;
   (void)numberToReturnToCallingFunction;
   if( !Fptr ) return (char*)"Error: unable to open input file.";
   for( c = getc(Fptr);  c != EOF && c != '\n';  c = getc(Fptr) ) {}
   return c == EOF ? (char*)"Error: Premature end of file while reading input file." : NULL;
}

/* After the name at p when the word at p is it (or begins with it, for a name cut to 21
   characters); else NULL. */
static char*  KtRowNameEnd( char* p, const char* name, size_t nameLength )
{
   if( strncmp( p, name, nameLength ) != 0 ) return NULL;
   if( p[nameLength] == ' ' || p[nameLength] == '\t' || p[nameLength] == '\0' || nameLength >= 21 ) return p + nameLength;
   return NULL;
}

static char*  KtReadInputRow( FILE* Fptr, const char* name, const char* units, double* next )
{
   static char message[1400];
   char     line[1024], *bar, *p, *first, *found = NULL;
   size_t   nameLength = strlen( name ), n;
   double   value;
   for( ;; ) {
      if( !fgets( line, sizeof line, Fptr ) ) return (char*)"Error: Premature end of file while reading input file.";
      for( p = line;  *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n';  p++ ) {}
      if( *p ) break;                      /* an empty line separates groups of rows */
   }
   if( !strchr( line, '\n' ) && !feof( Fptr ) ) return (char*)"Error: A line of the input file is too long.";
   line[strcspn( line, "\r\n" )] = '\0';
   bar = strrchr( line, '|' );
   value = bar ? StringToDouble( bar + 1 ) : HUGE_VAL;
   if( value == HUGE_VAL ) {
      snprintf( message, sizeof message, "Error: Unable to read a number from the value column of input file"
                " (the row of %s holds \"%s\").", name, bar ? bar + 1 + strspn( bar + 1, " \t" ) : line );
      return message;
   }
   /* The quantity's name is the word of the row that begins where Kinetra writes it (column 22),
      or else the first word after the description's first that is the name; its units are the
      rest of the text before the value column.  A name cut to its column fills it, so its units
      may follow it without a blank. */
   *bar = '\0';
   p = line + strspn( line, " \t" );
   first = p + strcspn( p, " \t" );
   if( strlen( line ) > 21 && line[20] == ' ' && line + 21 >= first ) found = KtRowNameEnd( line + 21, name, nameLength );
   for( p = first;  !found && *p;  p += strcspn( p, " \t" ) ) {
      p += strspn( p, " \t" );
      if( *p ) found = KtRowNameEnd( p, name, nameLength );
   }
   if( !found ) {
      snprintf( message, sizeof message, "Error: The input file does not hold the row of %s where the program"
                " reads it.", name );
      return message;
   }
   while( *found == ' ' || *found == '\t' ) found++;
   n = strlen( found );
   while( n > 0 && (found[n-1] == ' ' || found[n-1] == '\t') ) n--;
   found[n] = '\0';
   if( units && strcmp( units, "#" ) == 0 ) {
      if( !(value >= 0 && value <= 2e9 && value == floor( value )) ) {
         snprintf( message, sizeof message, "Error: %s in the input file must be 0 or a positive integer.", name );
         return message;
      }
   }
   else if( units && strcmp( found, units[0] == '=' ? units + 1 : units ) != 0 ) {
      KtUnitValue from, to;
      int code = 0, i;
      if( units[0] == '=' ) {
         snprintf( message, sizeof message, "Error: The units of %s in the input file must stay %s (not %s).",
                   name, units + 1, found );
         return message;
      }
      from.factor = to.factor = 1.0;
      for( i = 0;  i < 5;  i++ ) from.exps[i] = to.exps[i] = 0.0;
      if( *found ) code = KtReadUnitText( found, strlen( found ), 0, &from );
      if( code == 0 && *units ) code = KtReadUnitText( units, strlen( units ), 0, &to ) ? 4 : 0;
      for( i = 0;  code == 0 && i < 5;  i++ ) if( fabs( from.exps[i] - to.exps[i] ) > 1e-7 ) code = 5;
      if( code == 0 ) {
         value *= from.factor / to.factor;
         if( !isfinite( value ) ) code = 6;
      }
      if( code ) {
         snprintf( message, sizeof message, "Error: The units %s of %s in the input file %s%s%s.", found, name,
                   code == 1 ? "are not units the program knows" : code == 2 ? "read more than one way (write the"
                   " unit's whole name)" : code == 5 ? "are not of the kind of " : code == 6 ?
                   "make its value too large for a double" : "cannot be read", code == 5 ? (*units ? units :
                   "a number without units") : "", "");
         return message;
      }
   }
   *next = value;
   return NULL;
}

static char*  ReadFormattedNumbers( FILE* Fptr, const char* name, ... )
{
   char*    errorMessage = NULL;
   va_list  args;
   if( !Fptr ) return (char*)"Error: unable to open input file.";
   va_start( args, name );
   for( ;  name && !errorMessage;  name = va_arg( args, const char* ) ) {
      const char* units = va_arg( args, const char* );
      double*     next = va_arg( args, double* );
      errorMessage = KtReadInputRow( Fptr, name, units, next );
   }
   va_end( args );
   return errorMessage;
}
